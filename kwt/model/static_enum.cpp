#include "kwt/model/static_enum.h"

namespace {

class StringEnum : public IEnum {
public:
    explicit StringEnum(char const** t) : texts(t) {}
    void values(vector<unsigned int>& list) override
    {
        for (unsigned int i = 0; texts[i]; ++i)
            if (texts[i][0])
                list.add(i);
    }
    bool name(unsigned int value, string* text) override
    {
        for (unsigned int i = 0; texts[i]; ++i) {
            if (i == value) {
                if (text)
                    *text = texts[i];
                return true;
            }
        }
        return false;
    }
    IListener* notifier() override { return nullptr; }

private:
    char const** texts;
};

class MapEnum : public IEnum {
public:
    explicit MapEnum(MapEntry const* e) : entries(e) {}
    void values(vector<unsigned int>& list) override
    {
        for (MapEntry const* e = entries; e->name; ++e)
            list.add(e->value);
    }
    bool name(unsigned int value, string* text) override
    {
        for (MapEntry const* e = entries; e->name; ++e) {
            if (e->value == value) {
                if (text)
                    *text = e->name;
                return true;
            }
        }
        return false;
    }
    IListener* notifier() override { return nullptr; }

private:
    MapEntry const* entries;
};

} // namespace

IEnum* createEnum(char const** texts) { return new StringEnum(texts); }
IEnum* createEnum(MapEntry const* entries) { return new MapEnum(entries); }
