/*
 * Presents a list of texts as an enumeration whose values are the positions from 0 up. The list
 * stays fixed after construction, so there is no change to announce and no notifier.
 */
#include "app/loader/text_list_enum.h"

namespace {

class TextListEnum : public IEnum {
public:
    explicit TextListEnum(const vector<string>& texts) : texts(texts) {}
    void values(vector<unsigned int>& list) override
    {
        list.clear();
        for (uint32_t i = 0; i < texts.size(); ++i)
            list.add(i);
    }
    bool name(unsigned int value, string* text) override
    {
        if (value >= texts.size())
            return false;
        // A null text asks only whether the value exists.
        if (text)
            *text = texts[value];
        return true;
    }
    IListener* notifier() override { return nullptr; }

private:
    vector<string> texts;
};

} // namespace

IEnum* createTextListEnum(const vector<string>& texts) { return new TextListEnum(texts); }
