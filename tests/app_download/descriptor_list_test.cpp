// The descriptor list: which names may become local paths, the list parser,
// the cache markers, and the download of what changed over a fetch that the
// test drives.
#include "app/download/cache_disk.h"
#include "app/download/cache_files.h"
#include "app/download/descriptor_list.h"
#include "app/download/local_name.h"
#include "tests/app_download/download_fixture.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

// A marker is written in text mode: its line end is the system's.
std::string markerText(const ScratchFolder& dir, const std::string& name)
{
    // ScratchFolder::read opens the file in binary, so a text-mode "\r\n" arrives with its '\r';
    // removing it lets one expected text such as "9\n" hold on each system.
    std::string text = dir.read(name);
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

// The rows pin the edges of the rule. A reserved device name counts in either case and up to its
// first dot, even with a space before that dot: "con.jg.bak" and "CON .jg" fail, while
// "console.jg" passes because the whole stem must match. COM1 is reserved but COM0 and COM10 are
// not. A trailing dot or space fails, yet a leading dot or two dots in the middle pass.
TEST(LocalName, OnlyPlainFileNamesPass)
{
    struct Case {
        const char* name;
        bool plain;
    } cases[] = {
        {"quenlib.jg", true}, {"icons24.png", true}, {"a", true},       {"6.49", true},     {"con.jg.bak", false},
        {"", false},          {".", false},          {"..", false},     {"../x.jg", false}, {"a/b", false},
        {"a\\b", false},      {"c:x", false},        {"C:", false},     {"x\ty", false},    {"x\x7f", false},
        {"CON", false},       {"con.jg", false},     {"Nul", false},    {"aux.txt", false}, {"COM1.jg", false},
        {"lpt9", false},      {"CON .jg", false},    {"conin$", false}, {"COM0", true},     {"COM10", true},
        {"console.jg", true}, {"name.", false},      {"name ", false},  {"a?b", false},     {"a*b", false},
        {"a<b", false},       {"a|b", false},        {".hidden", true}, {"x..y", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.plain, isPlainFileName(c.name)) << "'" << c.name << "'";
}

// A fetch that moves only when the test says so: start() records the request and leaves it
// pending, and complete() plays the device's part by feeding the sink and raising the event. Call
// complete() only after a start(), since it answers the last entry of starts.
class Fetches : public IFileFetch {
public:
    struct Start {
        Reference<IFileSink> sink;
        std::string name;
        bool compressed;
        Reference<EventListener> listener;
    };
    void detach() override {}
    void start(IFileSink* s, const string& n, bool c, EventListener* l) override
    {
        // Kept after the fetch has ended, so a test can check the order, names and compression of
        // the requests.
        starts.push_back(Start{s, n.c_str(), c, l});
        sink = s;
        // Clears the text of the fetch before, or failed() would report an old failure for the new
        // file.
        error = string();
    }
    void cancel() override
    {
        // Without a sink isDone() answers true; the listener gets no event for a cancel.
        sink = nullptr;
        ++cancels;
    }
    bool isDone() override { return !sink; }
    bool failed() override { return !error.empty(); }
    string errorText() override { return error; }
    uint32_t errorCode() override { return NO_ERROR_CODE; }

    // Pours the bytes into the newest sink and ends it, or fails with a text.
    void complete(const Bytes& bytes, const char* failure = nullptr)
    {
        // Copied out of starts first: the event below can make the list start its next file, and
        // that push_back may move the vector's elements.
        Reference<EventListener> l = starts.back().listener;
        if (failure) {
            error = string(failure);
        } else {
            // As the fetches do: a sink's error fails the fetch, without the end write.
            error = sink->write(bytes.data(), static_cast<uint32_t>(bytes.size()));
            // A null write of length 0 tells the sink that the data has ended, and the text it
            // returns can still fail the fetch.
            if (error.empty())
                error = sink->write(nullptr, 0);
        }
        // Must come before the event. The listener then finds isDone() true, and a start() made
        // from inside onEvent sets a new sink that nothing here wipes afterwards.
        sink = nullptr;
        Reference<IEvent> e(new IEvent());
        l->onEvent(e);
    }
    void completeText(const std::string& text) { complete(Bytes(text.begin(), text.end())); }

    std::vector<Start> starts;
    Reference<IFileSink> sink;
    string error;
    int cancels = 0;
};

// The sizes add up to 2013 (10 + 3 + 2000), and the index entry's version 7 and crc 9 name the
// cache folder "7-9". The comma after the last object is needed, because the parser ignores what
// follows the last comma.
const char LIST[] = "{name:'a.jg',version:'1',size:10,crc:5},{name:'quenlib.jg',version:'7',size:3,crc:9},"
                    "{name:'icons24.png',size:2000,crc:77},";

// The member order matters: list is built from app and fetch, so both must be declared before it.
// Destruction runs the other way, so list lets go of its fetch before the folder is removed.
struct ListRun {
    ScratchFolder app;
    Reference<Fetches> fetch = new Fetches();
    Reference<Counter> events = new Counter();
    Reference<DescriptorList> list = new DescriptorList(fetch, string(app.path().c_str()));
    ListRun() { list->setListener(events); }
    // Answers the bytes still to be fetched, 0 when the cache is current, or 0xFFFFFFFF when the
    // text can't be used; it also starts the first fetch that is needed.
    uint32_t needs(const std::string& text) { return list->needs(text.data(), static_cast<uint32_t>(text.size())); }
};

// Each row gives a list text, the error parse() must return and the entries it must keep, written
// as name:1 for a compressed file and name:0 for a png.
TEST(DescriptorListParse, KeysEntriesAndFolder)
{
    struct Case {
        const char* what;
        const char* text;
        const char* error;
        std::vector<std::string> kept; // name:compressed
    } cases[] = {
        {"the documented example, text after the last comma ignored",
         "{name:'a.jg',version:'1',size:10,crc:5},{name:'quenlib.jg',version:'7',size:3,crc:9},{name:x",
         "",
         {"a.jg:1", "quenlib.jg:1"}},
        {"size 0 and no version dropped; png needs no version; case of png",
         "{name:'z.jg',version:'1',size:0,crc:1},{name:'nov.jg',size:4},{name:'ICONS.PNG',size:4},"
         "{name:'quenlib.jg',version:'7',size:3},",
         "",
         {"ICONS.PNG:0", "quenlib.jg:1"}},
        {"keys by their first four characters, wrong value types ignored",
         "{names:'n.jg',versions:'2',sizes:5,crc:'7'},{namex:'quenlib.jg',vers:'7',sizeable:3,crcs:4},",
         "",
         {"n.jg:1", "quenlib.jg:1"}},
        {"no comma at all is an empty list", "{name:'quenlib.jg'}", "no quenlib.jg found", {}},
        {"a last object without its comma is cut",
         "{name:'quenlib.jg',version:'7',size:3}",
         "corrupted list.gum file",
         {}},
        {"not descriptor text", "<html>nope</html>,", "corrupted list.gum file", {}},
        {"no index", "{name:'a.jg',version:'1',size:10},", "no quenlib.jg found", {}},
        {"hostile names dropped",
         "{name:'../../evil.jg',version:'1',size:1},{name:'CON.jg',version:'1',size:1},"
         "{name:'c:x.jg',version:'1',size:1},{name:'dot.',version:'1',size:1},"
         "{name:'quenlib.jg',version:'7',size:3},",
         "",
         {"quenlib.jg:1"}},
        {"index version that is no folder name",
         "{name:'quenlib.jg',version:'..\\\\..',size:3},",
         "bad quenlib.jg version",
         {}},
        {"index version with a separator",
         "{name:'quenlib.jg',version:'7/../../x',size:3},",
         "bad quenlib.jg version",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new run for each row, since parse() makes the cache folder and fills the entry list.
        ListRun run;
        LogCapture log;
        string error = run.list->parse(c.text, static_cast<uint32_t>(strlen(c.text)));
        EXPECT_EQ(c.error, std::string(error.c_str()));
        std::vector<std::string> kept;
        for (const ListEntry& e : run.list->listEntries())
            kept.push_back(std::string(e.name.c_str()) + ":" + (e.compressed ? "1" : "0"));
        // After an error the entries are not compared, so the empty kept of an error row says
        // nothing about what parse() leaves in the list.
        if (error.empty()) {
            EXPECT_EQ(c.kept, kept);
        }
        // The row is picked by its title: changing that title in the table without changing it
        // here would silently turn the log check off.
        if (std::string(c.what) == "hostile names dropped") {
            EXPECT_TRUE(log.contains("WARNING: "));
        }
    }
    ListRun run;
    // sizeof counts the terminating zero of LIST, which is not part of the text.
    EXPECT_EQ("", std::string(run.list->parse(LIST, sizeof LIST - 1).c_str()));
    // Version '7' and crc 9 of the quenlib.jg entry, joined by "-"; the versions and crcs of the
    // other entries play no part.
    EXPECT_EQ(run.app.path() + DISK_SEPARATOR + "7-9", std::string(run.list->cacheFolderPath().c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(run.app.path() + "/7-9"));
}

// The marker's name is the file's name up to the dot plus ".crc", and the crc is read from the
// start of its text: "9x" still counts as 9, while "x9" and an empty marker do not.
TEST(DescriptorListCache, MarkerRule)
{
    ScratchFolder dir;
    string folder(dir.path().c_str());
    dir.write("icons24.png", "png");
    struct Case {
        const char* marker; // null: none
        bool current;
    } cases[] = {{"9\n", true}, {"9x", true}, {"", false}, {nullptr, false}, {"8\n", false}, {"x9", false}};
    for (const Case& c : cases) {
        // Clears the marker of the row before, which the row without a marker would otherwise
        // find. Removing a file that is not there is no error, so the first row passes too.
        std::filesystem::remove(dir.path() + "/icons24.crc");
        if (c.marker)
            dir.write("icons24.crc", c.marker);
        EXPECT_EQ(c.current, isCurrent(folder, string("icons24.png"), 9)) << (c.marker ? c.marker : "none");
    }
    // A marker without its file is not current.
    dir.write("gone.crc", "9\n");
    EXPECT_FALSE(isCurrent(folder, string("gone.jg"), 9));
    // Nor is a folder in the file's place.
    std::filesystem::create_directory(dir.path() + "/held.jg");
    dir.write("held.crc", "9\n");
    EXPECT_FALSE(isCurrent(folder, string("held.jg"), 9));
    // Above 2147483647, so a crc written as a signed 32-bit number would come out negative here.
    writeMarker(folder, string("quenlib.jg"), 4000000000u);
    EXPECT_EQ("4000000000\n", markerText(dir, "quenlib.crc"));
}

// The list starts its next file from inside the event that complete() raises, so starts grows by
// one after each call with no message loop. The files come in list order, and the marker of each
// holds the crc from the list, not one worked out from the bytes.
TEST(DescriptorListDownload, FetchesWhatChangedAndMarksIt)
{
    ListRun run;
    run.list->start();
    ASSERT_EQ(1u, run.fetch->starts.size());
    EXPECT_EQ("list", run.fetch->starts[0].name);
    EXPECT_FALSE(run.fetch->starts[0].compressed);
    run.fetch->completeText(LIST);
    // Every entry is absent: the first one is asked for, compressed.
    EXPECT_EQ(2013u, run.list->totalBytes());
    ASSERT_EQ(2u, run.fetch->starts.size());
    EXPECT_EQ("a.jg", run.fetch->starts[1].name);
    EXPECT_TRUE(run.fetch->starts[1].compressed);
    run.fetch->complete(gzipOf("[{a:1}]"));
    // Progress goes by the size the list states for a.jg, 10, though its content is only 7 bytes
    // long.
    EXPECT_EQ(10u, run.list->bytesSoFar());
    ASSERT_EQ(3u, run.fetch->starts.size());
    EXPECT_EQ("quenlib.jg", run.fetch->starts[2].name);
    run.fetch->complete(gzipOf("[{q:1}]"));
    ASSERT_EQ(4u, run.fetch->starts.size());
    // A png is asked for uncompressed, so the test answers with the bare bytes instead of a gzip.
    EXPECT_FALSE(run.fetch->starts[3].compressed);
    run.fetch->completeText("PNG");
    EXPECT_TRUE(run.list->isOver());
    EXPECT_TRUE(run.list->errorText().empty());
    EXPECT_EQ("[{a:1}]", run.app.read("7-9/a.jg"));
    EXPECT_EQ("5\n", markerText(run.app, "7-9/a.crc"));
    EXPECT_EQ("9\n", markerText(run.app, "7-9/quenlib.crc"));
    EXPECT_EQ("77\n", markerText(run.app, "7-9/icons24.crc"));

    // The next visit fetches only the list; a changed crc fetches that file.
    Reference<Fetches> again(new Fetches());
    Reference<DescriptorList> second(new DescriptorList(again, string(run.app.path().c_str())));
    // The list text is handed over directly, so with each marker matching there is nothing to
    // start and the list is over at once.
    EXPECT_EQ(0u, second->needs(LIST, sizeof LIST - 1));
    EXPECT_TRUE(again->starts.empty());
    EXPECT_TRUE(second->isOver());
    std::string changed = LIST;
    // Only the entry of a.jg has "crc:5". The index keeps crc 9, so the folder stays "7-9" and the
    // other two files are still current there.
    changed.replace(changed.find("crc:5"), 5, "crc:6");
    Reference<Fetches> third(new Fetches());
    Reference<DescriptorList> list3(new DescriptorList(third, string(run.app.path().c_str())));
    // The size of a.jg alone; the 2003 bytes of the two current files are not counted.
    EXPECT_EQ(10u, list3->needs(changed.data(), static_cast<uint32_t>(changed.size())));
    ASSERT_EQ(1u, third->starts.size());
    EXPECT_EQ("a.jg", third->starts[0].name);
}

// Each block has its own folder and fetch, so no file or marker of one case can hide a failure in
// the next.
TEST(DescriptorListDownload, ErrorsStopTheDownloadAndLeaveNoMarker)
{
    {
        ListRun run;
        run.list->start();
        run.fetch->complete(Bytes(), "could not fetch list");
        // When the list itself can't be fetched, its own text takes the place of the fetch's; the
        // text of a failed file, in the next block, comes through unchanged.
        EXPECT_EQ("could not fetch index", std::string(run.list->errorText().c_str()));
        EXPECT_EQ(1u, run.fetch->starts.size());
    }
    {
        ListRun run;
        ASSERT_NE(0xFFFFFFFFu, run.needs(LIST));
        run.fetch->complete(Bytes(), "file not found");
        EXPECT_EQ("file not found", std::string(run.list->errorText().c_str()));
        EXPECT_TRUE(run.list->isOver());
        EXPECT_EQ(1u, run.fetch->starts.size()) << "no file after an error";
        EXPECT_FALSE(run.app.exists("7-9/a.crc"));
    }
    {
        // A file whose gzip trailer does not match what it inflates to: no
        // marker, and nothing of it left in the folder.
        ListRun run;
        run.needs(LIST);
        Bytes gz = gzipOf("[{a:1}]");
        // With no tail the last 8 bytes are the CRC-32 and the length, so this flips one bit in
        // the first CRC byte; the deflate data itself stays whole.
        gz[gz.size() - 8] ^= 1;
        run.fetch->complete(gz);
        EXPECT_EQ("corrupted gzip", std::string(run.list->errorText().c_str()));
        EXPECT_FALSE(run.app.exists("7-9/a.crc"));
        EXPECT_FALSE(run.app.exists("7-9/a.jg"));
    }
    {
        // Cancel during a file: no marker for it.
        ListRun cancelled;
        cancelled.needs(LIST);
        // needs() has already started a.jg, so the cancel falls in the middle of a file.
        cancelled.list->cancel();
        EXPECT_GE(cancelled.fetch->cancels, 1);
        EXPECT_FALSE(cancelled.app.exists("7-9/a.crc"));
    }
    {
        ListRun run;
        // The comma matters: text without one counts as an empty list and would give "no
        // quenlib.jg found" instead.
        EXPECT_EQ(0xFFFFFFFFu, run.needs("<html>,"));
        // The failure is announced by one event even though no fetch was started.
        EXPECT_EQ(1, run.events->count);
        EXPECT_EQ("corrupted list.gum file", std::string(run.list->errorText().c_str()));
        EXPECT_TRUE(run.fetch->starts.empty());
    }
}

// The app folder lies one level inside the scratch folder, so a file that climbed out with "../"
// would land in outer, where the walk below finds it.
TEST(DescriptorListDownload, HostileListWritesNothingOutsideItsFolder)
{
    ScratchFolder outer;
    std::filesystem::create_directory(outer.path() + "/app");
    Reference<Fetches> fetch(new Fetches());
    Reference<DescriptorList> list(new DescriptorList(fetch, string((outer.path() + "/app").c_str())));
    const std::string hostile = "{name:'../escape.jg',version:'1',size:5},{name:'..',version:'1',size:5},"
                                "{name:'sub/x.jg',version:'1',size:5},{name:'sub\\\\y.jg',version:'1',size:5},"
                                "{name:'C:z.jg',version:'1',size:5},{name:'NUL.jg',version:'1',size:5},"
                                "{name:'trail. ',version:'1',size:5},{name:'ok.jg',version:'1',size:5},"
                                "{name:'quenlib.jg',version:'7',size:3,crc:1},";
    LogCapture log;
    list->needs(hostile.data(), static_cast<uint32_t>(hostile.size()));
    // The bound of 20 ends the loop if the list should never be over; a correct run needs two
    // rounds.
    while (!list->isOver() && fetch->starts.size() < 20)
        fetch->complete(gzipOf("[]"));
    // Of the nine entries seven are dropped for their names, which leaves ok.jg and the index.
    ASSERT_EQ(2u, fetch->starts.size());
    EXPECT_EQ("ok.jg", fetch->starts[0].name);
    std::vector<std::string> made;
    for (auto& e : std::filesystem::recursive_directory_iterator(outer.path()))
        made.push_back(std::filesystem::relative(e.path(), outer.path()).generic_string());
    // A directory walk has no fixed order, so the paths are sorted before they are compared.
    std::sort(made.begin(), made.end());
    EXPECT_EQ(std::vector<std::string>(
                  {"app", "app/7-1", "app/7-1/ok.crc", "app/7-1/ok.jg", "app/7-1/quenlib.crc", "app/7-1/quenlib.jg"}),
              made);
}

} // namespace

namespace {

// Two names that agree up to their first "." share one marker, as the cache's
// naming has it: each fetch overwrites the other's crc, so at every visit the
// one whose crc the marker does not hold is fetched again.
TEST(DescriptorListDownload, NamesSharingAMarkerTakeTurnsBeingFetched)
{
    // On the first visit a.crc gets 5 from a.jg, then 6 from a.x. On the second, 6 fails a.jg,
    // whose fetch writes 5. On the third, 5 fails a.x, which writes 6 again.
    const std::string twins = "{name:'a.jg',version:'1',size:4,crc:5},{name:'a.x',version:'1',size:4,crc:6},"
                              "{name:'quenlib.jg',version:'7',size:3,crc:9},";
    // One folder for the three visits, as the marker left in it carries the state from one to the
    // next.
    ScratchFolder app;
    std::vector<std::vector<std::string>> fetched;
    for (int visit = 0; visit < 3; ++visit) {
        Reference<Fetches> fetch(new Fetches());
        Reference<DescriptorList> list(new DescriptorList(fetch, string(app.path().c_str())));
        list->needs(twins.data(), static_cast<uint32_t>(twins.size()));
        while (!list->isOver() && fetch->starts.size() < 10)
            fetch->complete(gzipOf("[]"));
        fetched.emplace_back();
        for (auto& s : fetch->starts)
            fetched.back().push_back(s.name);
    }
    EXPECT_EQ(std::vector<std::string>({"a.jg", "a.x", "quenlib.jg"}), fetched[0]);
    // Shows that the list decides what to fetch before it fetches: a.jg has put 5 in the marker by
    // its end, yet a.x is not fetched in this visit.
    EXPECT_EQ(std::vector<std::string>({"a.jg"}), fetched[1]);
    EXPECT_EQ(std::vector<std::string>({"a.x"}), fetched[2]);
    EXPECT_EQ("6\n", markerText(app, "7-9/a.crc"));
}

} // namespace
