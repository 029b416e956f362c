// Skins: the key rules of the skin text, lookups through scopes, the dump and
// the log lines of a text that does not read.
#include "views/skin.h"

#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Reads a text into a tree the test owns.
struct ReadSkin {
    explicit ReadSkin(const std::string& text)
        : skin(readSkin(reinterpret_cast<const unsigned char*>(text.data()), static_cast<uint32_t>(text.size())))
    {
    }
    ~ReadSkin() { delete skin; }
    Skin* operator->() const { return skin; }
    Skin* skin;
};

vector<unsigned char> bytesOf(const std::string& text)
{
    vector<unsigned char> bytes;
    for (char c : text)
        bytes.add(static_cast<unsigned char>(c));
    return bytes;
}

std::string str(const string& s) { return std::string(s.data(), s.length()); }

TEST(SkinTest, MembersByKeyAndValueKind)
{
    struct Case {
        const char* text;
        const char* key; // the child that the member may make
        bool exists;
        bool hidden;
    };
    const Case cases[] = {
        {"{f:0}", "f", true, true},
        {"{f:true}", "f", true, true},
        {"{f:1}", "f", true, true},
        {"{f:'x'}", "f", true, false},
        {"{f:{}}", "f", true, false},
        {"{f:[]}", "f", true, false},
        // Keys that share their first four bytes with a known key but are not it.
        {"{names:{ro:1}}", "names", false, false},
        {"{named:0}", "named", false, false},
        {"{shown:'x'}", "shown", false, false},
        {"{notes:1}", "notes", false, false},
        {"{sepa:1}", "sepa", false, false},
        // "ro", "tab" and "&" only as exactly those keys.
        {"{role:1}", "role", true, true},
        {"{tables:{}}", "tables", true, false},
        {"{nam:1}", "nam", true, true},
        // A known key with a value of the wrong kind makes no child.
        {"{name:1}", "name", false, false},
        {"{ro:'x'}", "ro", false, false},
        {"{'&':1}", "&", false, false},
    };
    for (const Case& c : cases) {
        ReadSkin skin(c.text);
        Skin* child = skin->child(string(c.key));
        EXPECT_EQ(c.exists, child != nullptr) << c.text;
        if (child) {
            EXPECT_EQ(c.hidden, child->hidden) << c.text;
        }
        EXPECT_FALSE(skin->hidden || skin->ro || !skin->name.empty()) << c.text;
    }
}

TEST(SkinTest, EntryTextsAndFlags)
{
    ReadSkin skin("{f:{name:'Addr',note:'n',tab:'General',ro:true,separator:1,show:2}, "
                  "g:{ro:0,show:'x',separator:false,name:{}}, h:{ro:'1'}}");
    Skin* f = skin->child(string("f"));
    ASSERT_NE(nullptr, f);
    EXPECT_EQ("Addr", str(f->name));
    EXPECT_EQ("n", str(f->note));
    EXPECT_EQ("General", str(f->tab));
    EXPECT_TRUE(f->ro && f->separator && f->show);
    EXPECT_FALSE(f->hidden);

    for (const char* key : {"g", "h"}) {
        Skin* e = skin->child(string(key));
        ASSERT_NE(nullptr, e) << key;
        EXPECT_FALSE(e->ro || e->show || e->separator || e->hidden) << key;
        EXPECT_TRUE(e->name.empty()) << key;
        EXPECT_EQ(0u, e->childCount()) << key;
    }
    EXPECT_EQ("Addr", str(f->nameOr(string("own"))));
    EXPECT_EQ("own", str(skin->child(string("g"))->nameOr(string("own"))));
    EXPECT_EQ("General", str(f->tabOr(string("t"))));
    EXPECT_EQ("t", str(f->titleOr(string("t"))));
}

TEST(SkinTest, RepeatedKeysMergeIntoOneChild)
{
    ReadSkin skin("{f:{name:'A',x:1}, f:{ro:1,y:'z'}, f:0, g:'t', g:{note:'N'}}");
    EXPECT_EQ(2u, skin->childCount());
    Skin* f = skin->child(string("f"));
    ASSERT_NE(nullptr, f);
    EXPECT_EQ("A", str(f->name));
    EXPECT_TRUE(f->ro);
    EXPECT_TRUE(f->hidden);
    EXPECT_EQ(2u, f->childCount());
    EXPECT_EQ("N", str(skin->child(string("g"))->note));
}

TEST(SkinTest, CommandsObjectGivesTitleAndCommandEntries)
{
    ReadSkin skin("{t:{'&':{title:'Window',apply:0,set:{name:'Save'},cancel:'',titles:'x'}}, "
                  "u:{'&':{title:3,tit:1}}, v:{'&':{title:'only'}}}");
    Skin* t = skin->child(string("t"));
    ASSERT_NE(nullptr, t);
    EXPECT_EQ("Window", str(t->title));
    ASSERT_NE(nullptr, t->commands);
    EXPECT_EQ(3u, t->commands->childCount()); // apply, cancel, set: "titles" is ignored
    EXPECT_TRUE(t->commands->lookup(string("apply"))->hidden);
    EXPECT_EQ("Save", str(t->commands->lookup(string("set"))->name));
    EXPECT_FALSE(t->commands->lookup(string("cancel"))->hidden);
    EXPECT_EQ(nullptr, t->child(string("&")));

    Skin* u = skin->child(string("u"));
    EXPECT_TRUE(u->title.empty());
    ASSERT_NE(nullptr, u->commands); // "tit" is shorter than four letters of "title"
    EXPECT_TRUE(u->commands->lookup(string("tit"))->hidden);
    // A title alone makes no commands entry.
    EXPECT_EQ(nullptr, skin->child(string("v"))->commands);
}

TEST(SkinTest, LookupsFollowTheScope)
{
    ReadSkin skin("{type:{a:{name:'top'}, tab1:{a:{name:'inTab'}, b:1}}}");
    Skin* type = skin->child(string("type"));
    ASSERT_NE(nullptr, type);
    EXPECT_EQ("top", str(type->lookup(string("a"))->name));
    EXPECT_EQ(emptySkin(), type->lookup(string("b")));

    type->enter(string("tab1"));
    EXPECT_EQ("inTab", str(type->lookup(string("a"))->name));
    EXPECT_TRUE(type->lookup(string("b"))->hidden);

    // A key that does not exist leaves lookups on the entry itself.
    type->enter(string("nothing"));
    EXPECT_EQ("top", str(type->lookup(string("a"))->name));

    type->enter(string("tab1"));
    type->clearScope();
    EXPECT_EQ("top", str(type->lookup(string("a"))->name));

    // A scope set on an entry is followed by lookups that start above it.
    Skin* tab = type->child(string("tab1"));
    type->enter(string("tab1"));
    tab->enter(string("a"));
    EXPECT_EQ(emptySkin(), type->lookup(string("a")));
    tab->clearScope();
    type->clearScope();
}

// A lookup by text answers what the lookup by string answers, through the
// scope too, also where the entry searched has no children.
TEST(SkinTest, LookupsByTextAnswerAsByString)
{
    ReadSkin skin("{type:{a:{name:'top'}, tab1:{a:{name:'inTab'}, b:1}, leaf:{name:'L'}}}");
    Skin* type = skin->child(string("type"));
    ASSERT_NE(nullptr, type);
    struct Case {
        const char* scope; // entered on type first; null for none
        const char* key;
        const char* name; // expected; null for the empty entry
    } cases[] = {
        {nullptr, "a", "top"},   {nullptr, "b", nullptr},   {nullptr, "", nullptr}, {nullptr, nullptr, nullptr},
        {"tab1", "a", "inTab"},  {"tab1", "tab1", nullptr}, {"leaf", "a", nullptr}, {"leaf", "leaf", nullptr},
        {"nothing", "a", "top"}, {"nothing", "leaf", "L"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scope ? c.scope : "(none)") + " / " + (c.key ? c.key : "(null)"));
        if (c.scope)
            type->enter(string(c.scope));
        Skin* byText = type->lookup(c.key);
        Skin* byString = type->lookup(string(c.key ? c.key : ""));
        type->clearScope();
        EXPECT_EQ(byString, byText);
        if (c.name)
            EXPECT_EQ(c.name, str(byText->name));
        else
            EXPECT_EQ(emptySkin(), byText);
    }
    EXPECT_EQ(emptySkin(), emptySkin()->lookup("a"));
    EXPECT_EQ(emptySkin(), skin->child(string("type"))->child(string("leaf"))->lookup("x"));
}

TEST(SkinTest, LoadSkinMakesTheCurrentSkinAndDumpsIt)
{
    LogCapture log;
    loadSkin(bytesOf("{svc:{type:{f:{name:'F',ro:1,note:'why'},g:0,'&':{title:'T',set:{name:'Go'}}}},"
                     "other:{separator:1,show:1,tab:'x'}}"));
    EXPECT_EQ("F", str(lookupSkin(string("svc"))->lookup(string("type"))->lookup(string("f"))->name));
    EXPECT_EQ(currentSkin()->child(string("svc")), lookupSkin(string("svc")));
    EXPECT_EQ("\n"
              "    other: \n"
              "    svc: \n"
              "        type: TITLE=<T> \n"
              "        CMDS: \n"
              "                set: NAME=<Go> \n"
              "            f: RO NAME=<F> NOTE=<why> \n"
              "            g: HIDDEN \n",
              log.text());

    // A text that is not an object or array gives an empty skin silently.
    log.clear();
    loadSkin(bytesOf("'just text'"));
    EXPECT_EQ(emptySkin(), lookupSkin(string("svc")));
    EXPECT_EQ("", log.text());

    log.clear();
    loadSkin(bytesOf(""));
    EXPECT_EQ(emptySkin(), lookupSkin(string("svc")));
    EXPECT_EQ(0u, currentSkin()->childCount());
}

TEST(SkinTest, SyntaxErrorLogsTheTextAndLeavesAnEmptySkin)
{
    loadSkin(bytesOf("{a:{name:'A'}}"));
    ASSERT_EQ("A", str(lookupSkin(string("a"))->name));
    // What follows a complete document is not read.
    loadSkin(bytesOf("{a:{name:'B'}} }"));
    ASSERT_EQ("B", str(lookupSkin(string("a"))->name));
    LogCapture log;
    loadSkin(bytesOf("{a:{name:'B',,}}"));
    EXPECT_EQ("!!! ERROR PARSING SKIN\nSKIN:\n{a:{name:'B',,}}\n", log.text());
    EXPECT_EQ(emptySkin(), lookupSkin(string("a")));
}

TEST(SkinTest, ArraysAreWalkedLikeObjects)
{
    ReadSkin skin("[{name:'x'}, 1]");
    // Array members have no key: they address the child of the empty key.
    Skin* unnamed = skin->child(string(""));
    ASSERT_NE(nullptr, unnamed);
    EXPECT_EQ("x", str(unnamed->name));
    EXPECT_TRUE(unnamed->hidden);
}

TEST(SkinTest, DeepNestingReadsAndFreesWithoutRecursion)
{
    const int depth = 200000;
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "{a:";
    text += "{name:'deep'}";
    for (int i = 0; i < depth; ++i)
        text += "}";
    ReadSkin skin(text);
    Skin* e = skin.skin;
    for (int i = 0; i < depth && e; ++i)
        e = e->child(string("a"));
    ASSERT_NE(nullptr, e);
    EXPECT_EQ("deep", str(e->name));
}

} // namespace
