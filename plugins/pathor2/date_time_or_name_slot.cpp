// A date and time whose first word may instead be one of the slot's named
// values ("forever"): the host's alternative convertor over the first word
// through the names and the word pair through the date and time.
#include "plugins/host/host_convertors.h"
#include "plugins/pathor2/pathor2.h"

PLUGIN_BEGIN

namespace pathor2 {

IConvertor* DateTimeOrNameSlot::createConvertor()
{
    vector<member> members;
    member word;
    init(word, 0, mbr_type_generic(4));
    members.push_back(word);
    member pair;
    init(pair, 0, mbr_type_NumberPair());
    members.push_back(pair);
    vector<ref<IConvertor>> convertors;
    convertors.push_back(ref<IConvertor>(enumConvertor(enumeration, 0, false)));
    convertors.push_back(ref<IConvertor>(dateAndTimeConvertor()));
    IConvertor* made = altConvertor(members, convertors);
    destroy(word);
    destroy(pair);
    for (member& m : members)
        destroy(m);
    return made;
}

} // namespace pathor2

PLUGIN_END
