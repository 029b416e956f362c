// Loading descriptor files element by element, loading the cache, and
// emptying old cache folders.
#include "app/download/cache_disk.h"
#include "app/download/cache_expiry.h"
#include "app/download/descriptor_file.h"
#include "app/download/descriptor_list.h"
#include "tests/app_download/download_fixture.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Records the name of each object the loader hands over, in order. An object without a string name
// is noted as "?", so it still counts in the comparison instead of vanishing.
class Services : public IServiceMaker {
public:
    void makeService(const JSNode& object) override
    {
        const JSNode* name = object.child("name");
        made.push_back(name && name->kind == JSNode::JS_STRING ? name->value.text : "?");
    }
    std::vector<std::string> made;
};

TEST(LoadDescriptorFile, ElementsAcrossPiecesEachMadeOnce)
{
    ScratchFolder dir;
    // Elements that straddle the pieces, in an array and an object.
    std::string array = "[";
    std::vector<std::string> expected;
    for (int i = 0; i < 300; ++i) {
        std::string name = "s" + std::to_string(i);
        // The padding grows from 0 to 49 characters and starts again, so element lengths vary and
        // the boundaries between pieces fall at different places inside elements.
        array += (i ? "," : "") + std::string("{name:'") + name + "',pad:'" + std::string(i % 50, 'p') + "'}";
        expected.push_back(name);
    }
    array += "]";
    dir.write("array.jg", array);
    // Several reads' worth: elements straddle the reads as well as the pieces.
    std::string longer = "[";
    std::vector<std::string> longExpected;
    // The length is tied to DESCRIPTOR_READ, so the text needs more than three reads even if that
    // constant changes.
    for (int i = 0; longer.size() < 3 * DESCRIPTOR_READ + 100; ++i) {
        std::string name = "l" + std::to_string(i);
        longer += (i ? "," : "") + std::string("{name:'") + name + "',pad:'" + std::string(i % 97, 'q') + "'}";
        longExpected.push_back(name);
    }
    longer += "]";
    dir.write("long.jg", longer);
    // Only members that are objects become services: the number n and the array list are passed
    // over, leaving a and b.
    dir.write("object.jg", "{first:{name:'a'},n:5,second:{name:'b'},list:[1,2]}");
    dir.write("empty.jg", "[]");
    // Loading is not all or nothing. The first element is complete and is made before the error in
    // the second is met, so the caller gets false and still has "a".
    dir.write("broken.jg", "[{name:'a'},{name:]");
    dir.write("bad.jg", "[{name:'a'}]]]");
    struct Case {
        const char* file;
        bool ok;
        std::vector<std::string> made;
        const char* error;
    } cases[] = {
        {"array.jg", true, expected, nullptr},        {"long.jg", true, longExpected, nullptr},
        {"object.jg", true, {"a", "b"}, nullptr},     {"empty.jg", true, {}, nullptr},
        {"broken.jg", false, {"a"}, "parse error\n"}, {"missing.jg", false, {}, "could not open "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Services services;
        stringbuf errors;
        streambuf* previous = errorStream.rdbuf(&errors);
        LogCapture log;
        bool ok = loadDescriptorFile(dir.at(c.file), &services);
        // Restored before any check: errors is local to this round, and the stream must not keep
        // pointing at a buffer that is about to be destroyed.
        errorStream.rdbuf(previous);
        EXPECT_EQ(c.ok, ok);
        EXPECT_EQ(c.made, services.made);
        // The log line is expected for every row, even for the file that does not exist.
        EXPECT_TRUE(log.contains(("loading " + std::string(dir.at(c.file).c_str())).c_str()));
        if (c.error) {
            EXPECT_NE(std::string::npos, std::string(errors.str().c_str()).find(c.error));
        }
    }
}

TEST(LoadFiles, IndexFirstThenDescriptorsInListOrder)
{
    ScratchFolder app;
    Reference<DescriptorList> list(new DescriptorList(nullptr, string(app.path().c_str())));
    // The index, quenlib.jg, stands second here to show that it is loaded first all the same. The
    // others keep their list order, b before a.x.
    const char text[] = "{name:'b.jg',version:'1',size:1},{name:'quenlib.jg',version:'7',size:1},"
                        "{name:'icons32.png',size:1},{name:'other.png',size:1},{name:'a.x.jg',version:'1',size:1},";
    // The length leaves out the terminating null. An empty result means the list was accepted,
    // trailing comma included.
    ASSERT_EQ("", std::string(list->parse(text, sizeof text - 1).c_str()));
    // All three files lie in the folder that carries the index's version 7, although b.jg and
    // a.x.jg are listed with version 1.
    app.write("7-0/quenlib.jg", "[{name:'index'}]");
    app.write("7-0/b.jg", "[{name:'b'}]");
    app.write("7-0/a.x.jg", "[{name:'ax'}]");
    Services services;
    LoadedFiles loaded;
    ASSERT_TRUE(list->loadFiles(&services, loaded));
    EXPECT_EQ(std::vector<std::string>({"index", "b", "ax"}), services.made);
    EXPECT_TRUE(loaded.iconSheets[0].empty());
    EXPECT_NE(std::string::npos, std::string(loaded.iconSheets[2].c_str()).find("icons32.png"));
    EXPECT_TRUE(hasDescriptor("b"));
    // Only the final ".jg" is dropped from the name, so "a.x.jg" is known as "a.x". The index
    // itself is not counted as a descriptor.
    EXPECT_TRUE(hasDescriptor("a.x"));
    EXPECT_FALSE(hasDescriptor("quenlib"));

    fs::remove(app.path() + "/7-0/b.jg");
    Services again;
    EXPECT_FALSE(list->loadFiles(&again, loaded));
    // Loading stops at the missing b.jg: a.x.jg is still on disk but is not made, while the index
    // made before the failure stays made.
    EXPECT_EQ(std::vector<std::string>({"index"}), again.made);
}

// Reads a file's date in the same 16-bit units that expireCache takes as today's date, so a test
// can place "today" an exact distance from a marker.
uint16_t markerDate(const std::string& path)
{
    uint16_t date = 0;
    EXPECT_TRUE(diskFileDate(string(path.c_str()), date)) << path;
    return date;
}

TEST(ExpireCache, AgeBoundaryForceAndFoldersLeftAlone)
{
    ScratchFolder app;
    for (const char* f : {"3.41-123", "6.49", "cache-1", "7.1-5", "8.0-2"})
        fs::create_directory(app.path() + "/" + f);
    app.write("3.41-123/quenlib.crc", "123\n");
    app.write("3.41-123/a.jg", "x");
    app.write("6.49/system.crc", "1\n");
    app.write("6.49/b.jg", "x");
    app.write("cache-1/quenlib.crc", "1\n");
    app.write("cache-1/c.jg", "x");
    app.write("7.1-5/d.jg", "x");  // no marker
    app.write("8.0-2/.keep", "x"); // names beginning with "." are not deleted
    app.write("8.0-2/quenlib.crc", "2\n");
    fs::create_directory(app.path() + "/8.0-2/sub");
    app.write("8.0-2/sub/e.jg", "x");
    // Taken from the file just written rather than from a clock, so the ages below are exact. The
    // other markers are written in the same moment and age with it.
    const uint16_t written = markerDate(app.path() + "/3.41-123/quenlib.crc");
    const string folder(app.path().c_str());

    // 31 units after the marker's date: kept. 32: emptied, folders kept.
    expireCache(folder, false, static_cast<uint16_t>(written + 31));
    EXPECT_TRUE(app.exists("3.41-123/a.jg"));
    // One call empties every dated version folder: 3.41-123, 6.49 and 8.0-2, the last one down
    // into its subfolder.
    expireCache(folder, false, static_cast<uint16_t>(written + 32));
    EXPECT_FALSE(app.exists("3.41-123/a.jg"));
    EXPECT_FALSE(app.exists("3.41-123/quenlib.crc"));
    EXPECT_TRUE(app.exists("3.41-123"));
    EXPECT_FALSE(app.exists("6.49/b.jg")) << "system.crc dates it too";
    EXPECT_TRUE(app.exists("7.1-5/d.jg")) << "without a marker the folder is kept";
    EXPECT_TRUE(app.exists("cache-1/c.jg")) << "not a version";
    EXPECT_FALSE(app.exists("8.0-2/sub/e.jg"));
    EXPECT_TRUE(app.exists("8.0-2/sub"));
    EXPECT_TRUE(app.exists("8.0-2/.keep"));

    // Forced: every version folder, marker or not; never "cache-1".
    expireCache(folder, true, written);
    EXPECT_FALSE(app.exists("7.1-5/d.jg"));
    EXPECT_TRUE(app.exists("cache-1/c.jg"));
    EXPECT_TRUE(app.exists("cache-1/quenlib.crc"));
}

TEST(ExpireCache, LinksOutOfTheFolderAreNotFollowed)
{
    ScratchFolder outside;
    outside.write("precious.txt", "keep me");
    ScratchFolder app;
    // The version folder holds one link to a folder and one to a file, both leading outside,
    // because a recursive delete could lose the target through either.
    fs::create_directory(app.path() + "/3.41-1");
    std::error_code error;
    fs::create_directory_symlink(outside.path(), app.path() + "/3.41-1/link", error);
    fs::create_symlink(outside.path() + "/precious.txt", app.path() + "/3.41-1/file-link", error);
    if (error)
        GTEST_SKIP() << "links cannot be made here: " << error.message();
    deleteFolderContents(string((app.path() + "/3.41-1").c_str()));
    // The folder has no marker, so the call must be forced to reach it at all.
    expireCache(string(app.path().c_str()), true, 0);
    // The links themselves may go; the file they lead to must survive both calls.
    EXPECT_EQ("keep me", outside.read("precious.txt"));
}

} // namespace
