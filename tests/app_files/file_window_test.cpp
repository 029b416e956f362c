// The "Files" window built by the descriptor engine against the peer, with
// what the program adds to it: drops of outside files, moves of rows,
// rows dragged out, the toolbar's "Upload..." button.

// The socket header goes before windows.h, which the program's headers bring.
#include <winsock2.h>

#include <gtest/gtest.h>

#include "app/files/file_drag_source.h"
#include "app/files/file_drop_list.h"
#include "app/files/file_drop_rules.h"
#include "app/files/file_drop_target.h"
#include "app/files/file_window.h"
#include "app/files/map_file_rows.h"

#include <ole2.h>
#include "app/files/window_transfer_host.h"

#include <stdio.h>
#include <string.h>

#include <random>

#include "foundation/js_parser.h"
#include "gen/service/service.h"
#include "gen/service/service_builder.h"
#include "gen/table_window/object_table_window.h"
#include "gen/type/type_field_lookup.h"
#include "kwt/app/application.h"
#include "kwt/clipboard/clipboard_data.h"
#include "kwt/clipboard/data_object.h"
#include "kwt/clipboard/window_handles.h"
#include "kwt/drag_drop/dragging.h"
#include "kwt/mdi/mdi_workspace.h"
#include "kwt/menu/toolbar.h"
#include "kwt/menu/toolbar_button.h"
#include "kwt/table/table_event.h"
#include "api/table_pane/pane_commands.h"
#include "kwt/table/itable.h"
#include "tests/app_files/files_peer_fixture.h"
#include "tests/peer/descriptor_text.h"
#include "tests/support/log_capture.h"
#include "tests/support/screenshot.h"
#include "tests/support/system_drag.h"

namespace {
// The "Files" window as the device describes it (the peer's own descriptor
// of table 72), built by the descriptor engine with the program's set-up,
// in a workspace of a top window.
class FileWindowTest : public FilesPeerTest {
protected:
    class TopWindow : public IWindow {
    public:
        void realize(IWindow*) override
        {
            createCanvas(nullptr, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, false, nullptr);
        }
        bool isTopWindow() override { return true; }
        void layout() override
        {
            if (IWindow* child = getChild(nullptr))
                child->setBounds(nullptr, getClientAreaBounds(), 0);
        }
    };

    static void setUp(const char* name, IWindow* window)
    {
        if (name && strcmp(name, "Files") == 0)
            setUpFileWindow(window);
    }

    void SetUp() override
    {
        FilesPeerTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ("ok", peer.command("filestore mkdir f"));
        ASSERT_EQ("ok", peer.command("filestore mkdir f/g"));
        ASSERT_EQ("ok", peer.command("filestore put f/in.bin 3000 1"));
        ASSERT_EQ("ok", peer.command("filestore put top.bin 40000 2"));
        installTableWindowMaker();
        installTypeFieldLookup();
        previousSetUp = setServiceWindowSetUp(setUp);
        std::mt19937 rng(1);
        peer::DescriptorWriter writer(rng, 0);
        descriptorText = writer.file(1024, writer.interfacesService());
        parser.feed(descriptorText.c_str(), static_cast<int>(descriptorText.size()));
        const JSNode* root = parser.finish();
        ASSERT_NE(nullptr, root);
        ServiceBuilder builder;
        for (const JSNode* n = root->value.child; n; n = n->next)
            builder.makeService(*n);
        ServiceEntry* service = getService(nullptr, "Files");
        ASSERT_NE(nullptr, service);
        service->start();

        main = new TopWindow();
        space = createMDIWorkspace();
        main->add(space);
        main->create(nullptr);
        main->setBounds(nullptr, Rect(20, 20, 720, 520), 0);
        main->setVisible(true);
        setMainWindow(main);
        frame = service->makeWindow();
        ASSERT_NE(nullptr, frame);
        space->add(frame);
        frame->setBounds(nullptr, Rect(0, 0, 660, 420), 0);
        frame->setVisible(true);
        ObjectTableWindow* window = findObjectTableWindow(frame);
        ASSERT_NE(nullptr, window);
        pane = window->getCurrentPane();
        ASSERT_NE(nullptr, pane);
        table = pane->getTable();
        rows = new MapFileRows(pane->getMap());
        ASSERT_TRUE(pumpUntil([&] { return idOf("top.bin") != NO_ROW && idOf("f/in.bin") != NO_ROW; }, 10000));
    }
    void TearDown() override
    {
        // The uploads that drops and buttons start end before the session.
        EXPECT_TRUE(pumpUntil([] { return WindowTransferHost::runningCount() == 0; }, 10000));
        rows = nullptr;
        if (frame && !frame->hasFlag(IWindow::FLAG_DESTROYED))
            frame->destroy();
        if (main) {
            setMainWindow(nullptr);
            main->destroy();
        }
        clearServices();
        setServiceWindowSetUp(previousSetUp);
        FilesPeerTest::TearDown();
    }

    // The id of the row of that device path, NO_ROW when none.
    uint32_t idOf(const char* name)
    {
        vector<uint32_t> ids;
        pane->getMap()->collectIds(ids);
        for (uint32_t i = 0; i < ids.size(); ++i) {
            FileRow row;
            if (rows->row(ids[i], row) && row.name == name)
                return ids[i];
        }
        return NO_ROW;
    }
    FileRow rowOf(const char* name)
    {
        FileRow row;
        rows->row(idOf(name), row);
        return row;
    }
    // A point of the table over the row, or below every row for NO_ROW.
    Point pointOf(uint32_t id)
    {
        const Rect r = table->getClientAreaBounds();
        for (int32_t y = r.bottom - 2; id == NO_ROW && y > r.top; y -= 2)
            if (table->idAt(Point(30, y), false) == NO_ROW)
                return Point(30, y);
        for (int32_t y = r.top; y < r.bottom; y += 2)
            if (table->idAt(Point(30, y), false) == id)
                return Point(30, y);
        ADD_FAILURE() << "no point over row " << id;
        return Point(-1, -1);
    }
    void select(std::initializer_list<const char*> names)
    {
        table->model().clearSelection();
        for (const char* n : names)
            table->model().select(idOf(n));
    }
    // A data object that carries a file-drop list of the local paths.
    IDataObject* droppedFiles(std::initializer_list<const char*> names)
    {
        vector<string> paths;
        for (const char* n : names)
            paths.push_back(string(local(n).c_str()));
        string block = makeFileDropList(paths);
        IDataObject* data = createDataObject(nullptr);
        EXPECT_TRUE(setData(data, FILE_DROP_FORMAT, const_cast<char*>(block.data()), block.length()));
        return data;
    }
    bool arrived(const std::string& name, const std::string& bytes)
    {
        return pumpUntil([&] { return peer.command("filestore sum " + name) == sumOf(bytes); }, 10000);
    }

    ServiceWindowSetUp previousSetUp = nullptr;
    std::string descriptorText;
    JSParser parser;
    Reference<TopWindow> main;
    MDIWorkspace* space = nullptr;
    IWindow* frame = nullptr;
    TablePane* pane = nullptr;
    ITable* table = nullptr;
    Reference<MapFileRows> rows;
};

// Outside files dropped on the table go into the folder at the point (the
// folder row, a file row's folder, the top where there is no row); on the
// main window they open "Files" and go to the top. What the drag shows
// tells folder and file rows apart.
TEST_F(FileWindowTest, DroppedFilesUploadIntoTheFolderAtThePoint)
{
    const struct {
        const char* over;   // the row's device path, "" for no row
        const char* file;   // the local file dropped
        const char* arrive; // where it arrives on the device
        unsigned int effect;
    } cases[] = {
        {"f", "a.txt", "f/a.txt", DROPEFFECT_COPY | DROP_OVER_FOLDER},
        {"f/g", "b.txt", "f/g/b.txt", DROPEFFECT_COPY | DROP_OVER_FOLDER},
        {"f/in.bin", "c.txt", "f/c.txt", DROPEFFECT_COPY | DROP_OVER_FILE},
        {"top.bin", "d.txt", "d.txt", DROPEFFECT_COPY | DROP_OVER_FILE},
        {"", "e.txt", "e.txt", DROPEFFECT_COPY},
    };
    Reference<FileDropTarget> hooks(new FileDropTarget(table, rows, nullptr));
    unsigned int n = 0;
    for (const auto& c : cases) {
        const std::string bytes = bytesOf(2000 + 1000 * n, 20 + n);
        ++n;
        scratch.write(c.file, bytes);
        IDataObject* data = droppedFiles({c.file});
        const Point at = pointOf(*c.over ? idOf(c.over) : NO_ROW);
        EXPECT_EQ(c.effect, hooks->canPaste(table, data, at)) << c.over;
        table->drop(data, 0, at);
        data->Release();
        EXPECT_TRUE(arrived(c.arrive, bytes)) << c.arrive;
    }

    // Without a file-drop list nothing drops.
    IDataObject* empty = createDataObject(nullptr);
    EXPECT_EQ(0u, hooks->canPaste(table, empty, pointOf(idOf("f"))));
    EXPECT_FALSE(hooks->paste(table, empty, pointOf(idOf("f"))));
    empty->Release();

    static int opened;
    opened = 0;
    Reference<FileDropTarget> onMain(new FileDropTarget(nullptr, nullptr, [] { ++opened; }));
    scratch.write("m.txt", bytesOf(7000, 30));
    IDataObject* data = droppedFiles({"m.txt"});
    EXPECT_EQ(unsigned(DROPEFFECT_COPY), onMain->canPaste(main, data, Point(5, 5)));
    EXPECT_TRUE(onMain->paste(main, data, Point(5, 5)));
    data->Release();
    EXPECT_EQ(1, opened) << "the Files window opens first";
    EXPECT_TRUE(arrived("m.txt", bytesOf(7000, 30)));
    takeScreenshot(nativeWindowOf(main), "files-window.png");
}

// Rows dragged within the table move into the folder at the point; a
// folder never goes into itself or its own subfolder.
TEST_F(FileWindowTest, RowsDroppedOnTheTableMoveIntoTheFolder)
{
    const std::string top = peer.command("filestore sum top.bin");
    auto moveTo = [&](std::initializer_list<const char*> names, uint32_t over) {
        select(names);
        IDataObject* data = droppedFiles({});
        addSource(data, table);
        addTarget(data, table);
        Reference<FileDropTarget> hooks(new FileDropTarget(table, rows, nullptr));
        EXPECT_EQ(unsigned(DROPEFFECT_MOVE), hooks->canPaste(table, data, pointOf(over)) & 7);
        table->drop(data, 0, pointOf(over));
        data->Release();
    };
    const uint32_t f = idOf("f");
    moveTo({"top.bin"}, idOf("f/g"));
    ASSERT_TRUE(pumpUntil([&] { return idOf("f/g/top.bin") != NO_ROW; }, 10000));
    EXPECT_EQ(idOf("f/g"), rowOf("f/g/top.bin").container);
    EXPECT_EQ(top, peer.command("filestore sum f/g/top.bin"));

    // Onto a file row: into that file's folder.
    moveTo({"f/g/top.bin"}, idOf("f/in.bin"));
    ASSERT_TRUE(pumpUntil([&] { return idOf("f/top.bin") != NO_ROW; }, 10000));
    EXPECT_EQ(f, rowOf("f/top.bin").container);

    // A folder onto its own subfolder, and onto itself: nothing moves.
    LogCapture log;
    moveTo({"f"}, idOf("f/g"));
    moveTo({"f"}, f);
    // Where there is no row: to the top, with its contents.
    moveTo({"f/g"}, NO_ROW);
    ASSERT_TRUE(pumpUntil([&] { return idOf("g") != NO_ROW; }, 10000));
    EXPECT_EQ(FileRow::TOP, rowOf("g").container);
    EXPECT_EQ(FileRow::TOP, rowOf("f").container);
    EXPECT_EQ(std::string::npos, peer.command("filestore log").find("error")) << log.text();
    EXPECT_EQ((std::vector<std::string>{"f/", "g/"}), lines("filestore dir /"));
    EXPECT_EQ((std::vector<std::string>{"in.bin 3000", "top.bin 40000"}), lines("filestore dir f"));
}

// Rows dragged out to another program: the file-drop list names empty
// files in a temporary folder at once; after the drop the download fills
// them in a nested pump; the end removes them. A second drag-out while
// one is prepared gives nothing.
TEST_F(FileWindowTest, RowsDraggedOutArriveAsFilesInATemporaryFolder)
{
    select({"top.bin", "f"});
    Reference<FileDragSource> hooks(new FileDragSource(table, rows));
    IDataObject* data = createDataObject(hooks);
    ASSERT_TRUE(hooks->copy(table, data));
    vector<string> paths;
    {
        STGMEDIUM medium;
        ASSERT_TRUE(getData(data, FILE_DROP_FORMAT, &medium));
        uint32_t skipped = 0;
        const unsigned char* bytes = static_cast<const unsigned char*>(GlobalLock(medium.hGlobal));
        EXPECT_EQ(FILE_DROP_OK,
                  readFileDropList(bytes, static_cast<uint32_t>(GlobalSize(medium.hGlobal)), paths, skipped));
        GlobalUnlock(medium.hGlobal);
        ReleaseStgMedium(&medium);
    }
    ASSERT_EQ(2u, paths.size());
    std::string fileAt, folderAt;
    for (uint32_t i = 0; i < paths.size(); ++i) {
        std::string p = paths[i].c_str();
        (p.size() > 8 && p.compare(p.size() - 8, 8, "\\top.bin") == 0 ? fileAt : folderAt) = p;
    }
    ASSERT_FALSE(fileAt.empty());
    ASSERT_FALSE(folderAt.empty());
    const std::string tempFolder = fileAt.substr(0, fileAt.rfind('\\'));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES != GetFileAttributesA(fileAt.c_str()), true) << "the file exists at once";
    EXPECT_NE(0u, GetFileAttributesA(folderAt.c_str()) & FILE_ATTRIBUTE_DIRECTORY);

    {
        LogCapture log;
        IDataObject* second = createDataObject(hooks);
        EXPECT_FALSE(hooks->copy(table, second));
        second->Release();
        EXPECT_TRUE(log.contains("already in progress")) << log.text();
        EXPECT_NE(nullptr, hooks->preparedJob()) << "the first stays prepared";
    }

    EXPECT_TRUE(hooks->commit(data)) << "dropped on another program";
    auto read = [](const std::string& path) {
        std::string out;
        FILE* f = fopen(path.c_str(), "rb");
        if (!f)
            return std::string("<missing>");
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
            out.append(buffer, n);
        fclose(f);
        return out;
    };
    EXPECT_EQ(peer.command("filestore sum top.bin"), sumOf(read(fileAt)));
    EXPECT_EQ(peer.command("filestore sum f/in.bin"), sumOf(read(folderAt + "\\in.bin")));
    EXPECT_NE(0u, GetFileAttributesA((folderAt + "\\g").c_str()) & FILE_ATTRIBUTE_DIRECTORY);

    data->Release(); // the end of the drag
    EXPECT_EQ(nullptr, hooks->preparedJob());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(fileAt.c_str()));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(folderAt.c_str()));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(tempFolder.c_str()));

    // A drag that stays in the table fetches nothing.
    IDataObject* local = createDataObject(hooks);
    ASSERT_TRUE(hooks->copy(table, local));
    addSource(local, table);
    addTarget(local, table);
    lines("filestore log");
    EXPECT_TRUE(hooks->commit(local));
    EXPECT_EQ(std::vector<std::string>(), lines("filestore log")) << "the log holds what came since it was read";
    local->Release();
    EXPECT_EQ(nullptr, hooks->preparedJob());
}

// The table's copy (its Copy command) takes the same road through the
// clipboard: the rows are fetched before the data is offered, the
// clipboard's list names the fetched files, and clearing the clipboard
// removes them.
TEST_F(FileWindowTest, CopiedRowsAreFetchedOntoTheClipboardAndGoWithIt)
{
    // The clipboard wants OLE, as the program's session start sets it up.
    struct Ole {
        HRESULT started = OleInitialize(nullptr);
        ~Ole()
        {
            if (SUCCEEDED(started))
                OleUninitialize();
        }
    } ole;
    ASSERT_TRUE(SUCCEEDED(ole.started));
    select({"top.bin"});
    ASSERT_TRUE(table->copy());
    IDataObject* data = nullptr;
    ASSERT_EQ(S_OK, OleGetClipboard(&data));
    vector<string> paths;
    {
        STGMEDIUM medium;
        ASSERT_TRUE(getData(data, FILE_DROP_FORMAT, &medium));
        uint32_t skipped = 0;
        const unsigned char* bytes = static_cast<const unsigned char*>(GlobalLock(medium.hGlobal));
        EXPECT_EQ(FILE_DROP_OK,
                  readFileDropList(bytes, static_cast<uint32_t>(GlobalSize(medium.hGlobal)), paths, skipped));
        GlobalUnlock(medium.hGlobal);
        ReleaseStgMedium(&medium);
    }
    data->Release();
    ASSERT_EQ(1u, paths.size());
    const std::string at = paths[0].c_str();
    std::string bytes;
    if (FILE* f = fopen(at.c_str(), "rb")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
            bytes.append(buffer, n);
        fclose(f);
    }
    EXPECT_EQ(peer.command("filestore sum top.bin"), sumOf(bytes)) << "fetched before the copy returned";

    ASSERT_EQ(S_OK, OleSetClipboard(nullptr));
    EXPECT_TRUE(pumpUntil([&] { return GetFileAttributesA(at.c_str()) == INVALID_FILE_ATTRIBUTES; }, 5000))
        << "the file goes with the clipboard's data";
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(at.substr(0, at.rfind('\\')).c_str()));
}

// The toolbar's "Upload..." button after a gap, and the "Download" row
// action, each through its dialog.
TEST_F(FileWindowTest, ToolbarUploadAndRowDownload)
{
    IToolbar* bar = pane->getToolbar();
    ASSERT_NE(nullptr, bar);
    unsigned int upload = 0;
    for (unsigned int id = IToolbar::FIRST_AUTOMATIC_ID; id < IToolbar::FIRST_AUTOMATIC_ID + 64 && !upload; ++id)
        if (IWindow* button = bar->getButton(id))
            if (static_cast<ToolbarButton*>(button)->text == string("Upload..."))
                upload = id;
    ASSERT_NE(0u, upload);
    IWindow* gap = bar->getButton(upload - 1);
    ASSERT_NE(nullptr, gap);
    EXPECT_TRUE(static_cast<ToolbarButton*>(gap)->isSeparator());
    scratch.write("chosen.bin", bytesOf(9000, 40));
    answerUploadDialog(local("chosen.bin") + '\0' + '\0');
    bar->clickButton(upload);
    restoreUploadDialog();
    EXPECT_TRUE(arrived("chosen.bin", bytesOf(9000, 40)));

    ASSERT_TRUE(files->makeFolder(string(local("into").c_str())));
    select({"top.bin", "f"});
    answerFolderBrowser(local("into"));
    Reference<TableEvent> event(new TableEvent(table, nullptr, TableEvent::NONE, TableEvent::NONE, 0));
    pane->chosen(event, MENU_EXTRA);
    restoreFolderBrowser();
    EXPECT_TRUE(pumpUntil(
        [&] { return scratch.read("into/f/in.bin").size() == 3000 && scratch.read("into/top.bin").size() == 40000; },
        10000));
    EXPECT_EQ(peer.command("filestore sum top.bin"), sumOf(scratch.read("into/top.bin")));
    EXPECT_EQ(peer.command("filestore sum f/in.bin"), sumOf(scratch.read("into/f/in.bin")));
    EXPECT_TRUE(scratch.exists("into/f/g"));
}

// One real drag through the system's loop: a file row dragged out of the
// table onto the main window (whose target registerFileDropTarget made)
// is fetched into the temporary folder when the button goes up, then
// uploaded from there to the top folder after "Files" was opened.
TEST_F(FileWindowTest, ARowDraggedOntoTheMainWindowComesBackAtTheTop)
{
    static int opened;
    opened = 0;
    FilesWindowOpener previous = setFilesWindowOpener([] { ++opened; });
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    registerFileDropTarget(main);
    SetWindowPos(nativeWindowOf(main), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    pumpUntil([] { return false; }, 200);

    select({"f/in.bin"});
    const Point row = pointOf(idOf("f/in.bin"));
    POINT start = {row.x, row.y};
    ClientToScreen(nativeWindowOf(table), &start);
    // The workspace below the Files window: the main window's target.
    const Rect area = main->getClientAreaBounds();
    POINT over = {area.left + 200, area.bottom - 30};
    ClientToScreen(nativeWindowOf(main), &over);
    std::vector<POINT> path;
    for (int i = 1; i <= 4; ++i)
        path.push_back(POINT{start.x + (over.x - start.x) * i / 4, start.y + (over.y - start.y) * i / 4});
    for (int i = 0; i < 3; ++i)
        path.push_back(over);

    Reference<FileDragSource> hooks(new FileDragSource(table, rows));
    bool dropped;
    {
        SystemDrag drag(start, path);
        dropped = doDragging(table, hooks, row);
    }
    unregisterFileDropTarget(main);
    setFilesWindowOpener(previous);
    OleUninitialize();
    EXPECT_TRUE(dropped);
    EXPECT_EQ(1, opened) << "the Files window opens before the upload";
    EXPECT_TRUE(pumpUntil(
        [&] { return peer.command("filestore sum in.bin") == peer.command("filestore sum f/in.bin"); }, 10000));
    EXPECT_EQ(nullptr, hooks->preparedJob()) << "the end of the drag removed the temporary files";
}

} // namespace
