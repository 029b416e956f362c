/*
 * Offers null-ended tables as enumerations by walking them on each call, without copying them.
 * StringEnum takes a text's position as its value, while MapEnum reads the value from the entry.
 * The owned variants pass one block twice, as the table to read and as the memory to delete.
 */
#include "kwt/model/static_enum.h"

namespace {

class StringEnum : public IEnum {
public:
    explicit StringEnum(const char** t, unsigned char* block = nullptr) : texts(t), owned(block) {}
    ~StringEnum() override { delete[] owned; }
    void values(vector<unsigned int>& list) override
    {
        // An empty text holds its position without being listed: "Off", "", "On" gives the values
        // 0 and 2.
        for (unsigned int i = 0; texts[i]; ++i)
            if (texts[i][0])
                list.add(i);
    }
    bool name(unsigned int value, string* text) override
    {
        // Walks up to the value instead of indexing, so one past the end answers false and nothing
        // behind the null is read.
        for (unsigned int i = 0; texts[i]; ++i) {
            if (i == value) {
                // A null text only asks whether the value exists.
                if (text)
                    *text = texts[i];
                return true;
            }
        }
        return false;
    }
    IListener* notifier() override { return nullptr; }

private:
    const char** texts;
    unsigned char* owned; // null when the caller keeps the table
};

class MapEnum : public IEnum {
public:
    explicit MapEnum(const MapEntry* e, unsigned char* block = nullptr) : entries(e), owned(block) {}
    ~MapEnum() override { delete[] owned; }
    void values(vector<unsigned int>& list) override
    {
        for (const MapEntry* e = entries; e->name; ++e)
            list.add(e->value);
    }
    bool name(unsigned int value, string* text) override
    {
        // Where two entries share a value, the first name wins.
        for (const MapEntry* e = entries; e->name; ++e) {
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
    const MapEntry* entries;
    unsigned char* owned; // null when the caller keeps the table
};

} // namespace

IEnum* createEnum(const char** texts) { return new StringEnum(texts); }
IEnum* createEnum(const MapEntry* entries) { return new MapEnum(entries); }
IEnum* createOwnedTextEnum(unsigned char* block)
{
    // The block must be aligned for pointers, since the table lies at its start.
    return new StringEnum(reinterpret_cast<const char**>(block), block);
}
IEnum* createOwnedEnum(unsigned char* block) { return new MapEnum(reinterpret_cast<const MapEntry*>(block), block); }
