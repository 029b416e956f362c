// The download against the device peer over TCP on 127.0.0.1: the block
// protocol on channel 2 of a plain connection, and the file handler's
// requests inside a secure session; the peer's counters show what was
// fetched, and its switches how the download fails.
#include "tests/net_connection/connection_fixture.h"

#include "api/connection/ilooper.h"
#include "api/connection/proxy.h"
#include "app/download/cache_disk.h"
#include "app/download/descriptor_list.h"
#include "app/download/file_fetch.h"
#include "app/download/message_file_fetch.h"
#include "tests/app_download/peer_road_fixture.h"
#include "tests/support/peer_session_test.h"

#include <map>
#include <sstream>

namespace {

class DownloadPeerTest : public PeerSessionTest {
protected:
    void TearDown() override
    {
        // The list detaches its fetch when it goes, so it has to go while the connection of the
        // base class still stands.
        list = nullptr;
        PeerSessionTest::TearDown();
    }

    // A small set: the index, two descriptors (one with a long name) and a sheet.
    void putFiles()
    {
        // Version 7.1 of the index is the first half of the cache folder's name, which cached()
        // puts together with the crc the list gives.
        ASSERT_EQ("ok", peer.command("filetext quenlib.jg 7.1 [{name:'index'}]"));
        ASSERT_EQ("ok", peer.command("filetext a.jg 7.1 [{name:'a'},{name:'b'}]"));
        std::string big = "[";
        // Makes a descriptor of 58,891 bytes, the one the silentmid faults break off.
        for (int i = 0; i < 4000; ++i)
            big += std::string(i ? "," : "") + "{name:'s" + std::to_string(i) + "'}";
        ASSERT_EQ("ok", peer.command("filetext long-descriptor-name.jg 7.1 " + big + "]"));
        ASSERT_EQ("ok", peer.command("filetext icons24.png - PNGBYTES"));
    }

    void connectPlain()
    {
        uint16_t port = peer.listen();
        ASSERT_NE(0, port);
        connectTo("127.0.0.1", port);
        ASSERT_TRUE(connected());
    }

    void connectSecure() { logIn(nullptr, 10000); }

    // Runs a whole download over the fetch; answers the list's error text.
    std::string download(IFileFetch* fetch)
    {
        // Drops the list of the visit before, and with it its fetch, ahead of the new start;
        // otherwise the old fetch would be detached only after the new list was made.
        list = nullptr;
        list = new DescriptorList(fetch, string(app.path().c_str()));
        list->start();
        // The answers arrive through the message loop, so the wait has to pump it; 20 s is the
        // bound for the whole download.
        pumpUntil([&] { return list->isOver(); }, 20000);
        return list->errorText().c_str();
    }

    // The tests on channel 2 read the second number of a file's pair, the test in the secure
    // session reads the first.
    std::map<std::string, std::pair<int, int>> counters() { return peerCounters(peer); }

    std::string cached(const std::string& name) { return app.read("7.1-" + indexCrc() + "/" + name); }
    // Takes the crc from the list's own entries, so it needs a download() that got as far as
    // parsing the list.
    std::string indexCrc()
    {
        for (const ListEntry& e : list->listEntries())
            if (e.name == "quenlib.jg")
                return std::to_string(e.crc);
        return "?";
    }

    Reference<DescriptorList> list;
    ScratchFolder app;
};

TEST_F(DownloadPeerTest, BlockProtocolFetchesEachFileOnceThenOnlyTheList)
{
    putFiles();
    connectPlain();
    // An ASSERT inside a helper returns from that helper alone, so the test has to stop here
    // itself if the setup failed.
    ASSERT_FALSE(HasFatalFailure());
    // A list owns its fetch: it detaches it when it goes.
    ASSERT_EQ("", download(new FileFetch(connection)));
    // Counts the files but not the list, which is why the peer has five names with a counter
    // below.
    EXPECT_EQ(4u, list->fetchedCount());
    EXPECT_EQ("[{name:'a'},{name:'b'}]", cached("a.jg"));
    EXPECT_EQ("PNGBYTES", cached("icons24.png"));
    EXPECT_EQ(0u, cached("long-descriptor-name.jg").find("[{name:'s0'}"));
    auto c = counters();
    for (const char* name : {"list", "quenlib.jg", "a.jg", "long-descriptor-name.jg", "icons24.png"})
        EXPECT_EQ(1, c[name].second) << name;

    // A second visit fetches only the list; a changed crc that one file.
    ASSERT_EQ("ok", peer.command("resetcounters"));
    ASSERT_EQ("", download(new FileFetch(connection)));
    EXPECT_EQ(0u, list->fetchedCount());
    c = counters();
    // After the reset a counter exists just for names asked for since, so a size of 1 rules out a
    // request for any file.
    EXPECT_EQ(1u, c.size());
    EXPECT_EQ(1, c["list"].second);
    // The index keeps its crc, so the folder stays the same and a.jg is the one file whose marker
    // no longer matches.
    ASSERT_EQ("ok", peer.command("filecrc a.jg 12345"));
    ASSERT_EQ("", download(new FileFetch(connection)));
    EXPECT_EQ(1u, list->fetchedCount());
    // The counters were not reset after the second visit, but that one never asked for a.jg, so
    // the 1 belongs to this visit.
    EXPECT_EQ(1, counters()["a.jg"].second);
}

TEST_F(DownloadPeerTest, MessageFetchInASecureSessionWithEveryGzipHeaderField)
{
    putFiles();
    // The four switches are on together, so a reader that skips one optional header field wrongly
    // would lose the start of the deflate data.
    for (const char* sw : {"gzname", "gzcomment", "gzextra", "gzhcrc"})
        ASSERT_TRUE(peer.set(sw, "1"));
    ASSERT_TRUE(peer.set("gztrail", "17"));
    connectSecure();
    ASSERT_FALSE(HasFatalFailure());
    Reference<MessageFileFetch> fetch(new MessageFileFetch());
    ASSERT_EQ("", download(fetch));
    EXPECT_EQ(4u, list->fetchedCount());
    EXPECT_EQ("[{name:'index'}]", cached("quenlib.jg"));
    EXPECT_EQ("PNGBYTES", cached("icons24.png"));
    auto c = counters();
    EXPECT_EQ(1, c["a.jg"].first);
    EXPECT_EQ(1, c["icons24.png"].first);
}

struct Fault {
    bool secure;
    const char* file;
    const char* kind;
    const char* expected; // the list's error text, or its start
};

// GoogleTest finds this by the type of its argument, so it must stay in the namespace of Fault;
// failed cases then show the road and the fault instead of raw bytes.
void PrintTo(const Fault& f, std::ostream* os) { *os << (f.secure ? "messages " : "channel 2 ") << f.kind; }

class DownloadFaults : public DownloadPeerTest, public ::testing::WithParamInterface<Fault> {};

// The fault hits one file after the list has come through, so the list knows its folder and the
// check for the marker looks in the right place.
TEST_P(DownloadFaults, EndTheDownloadWithATextAndNoMarker)
{
    const Fault& f = GetParam();
    putFiles();
    ASSERT_EQ("ok", peer.command(std::string("filefault ") + f.file + " " + f.kind));
    if (f.secure)
        connectSecure();
    else
        connectPlain();
    ASSERT_FALSE(HasFatalFailure());
    Reference<IFileFetch> fetch;
    if (f.secure)
        fetch = new MessageFileFetch();
    else
        fetch = new FileFetch(connection);
    // Both roads get a wait of 1.5 s, so a peer that falls silent ends the download well inside
    // the 20 s that download() pumps.
    if (f.secure)
        static_cast<MessageFileFetch*>(fetch.get())->setReplyMs(1500);
    else
        static_cast<FileFetch*>(fetch.get())->setStallMs(1500);
    std::string error = download(fetch);
    // Position 0 means the error starts with the expected text; what follows it, as after "could
    // not fetch a.jg - ", is left open.
    EXPECT_EQ(0u, error.find(f.expected)) << error;
    // The marker is named by the part before the first dot: "a.jg" gives "a", so "a.crc" must be
    // absent.
    std::string base = std::string(f.file).substr(0, std::string(f.file).find('.'));
    EXPECT_FALSE(app.exists("7.1-" + indexCrc() + "/" + base + ".crc"));
}

// The same silence reads differently by road: the message fetch names the file, the channel 2
// fetch says that the device gave no answer. A refusal with a text passes that text on, a bare one
// gets a text with the file's name.
INSTANTIATE_TEST_SUITE_P(
    Peer, DownloadFaults,
    ::testing::Values(Fault{true, "a.jg", "refuse not here", "not here"},
                      Fault{true, "a.jg", "refusebare", "could not fetch a.jg - "},
                      Fault{false, "a.jg", "refusecode 4", "could not fetch a.jg"},
                      Fault{false, "a.jg", "badfirst", "corrupted data"},
                      Fault{false, "a.jg", "straycont", "corrupted data"},
                      Fault{false, "a.jg", "longblock", "corrupted data"},
                      Fault{true, "a.jg", "badmagic", "bad file format"},
                      Fault{false, "a.jg", "badstream", "corrupted gzip"},
                      Fault{true, "long-descriptor-name.jg", "silentmid", "could not fetch long-descriptor-name.jg"},
                      Fault{false, "long-descriptor-name.jg", "silentmid", "no answer from the device"}));

// A read that brings no bytes must not be taken for the end of the file: the index has to arrive
// complete and the download to end without an error.
TEST_F(DownloadPeerTest, EmptyReadBeforeTheEndKeepsTheFileWhole)
{
    putFiles();
    ASSERT_EQ("ok", peer.command("filefault quenlib.jg emptyread"));
    connectSecure();
    ASSERT_FALSE(HasFatalFailure());
    Reference<MessageFileFetch> fetch(new MessageFileFetch());
    ASSERT_EQ("", download(fetch));
    EXPECT_EQ("[{name:'index'}]", cached("quenlib.jg"));
}

} // namespace
