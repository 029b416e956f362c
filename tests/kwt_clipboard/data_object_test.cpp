// The data object, its format enumerator and the handle formats, driven
// directly as OLE and the hooks drive them.
#include <gtest/gtest.h>

#include <ole2.h>
#include <string.h>

#include "kwt/clipboard/clipboard_data.h"
#include "kwt/clipboard/clipboard_formats.h"
#include "kwt/clipboard/data_object.h"
#include "kwt/clipboard/dump_formats.h"
#include "kwt/clipboard/handle_bytes.h"
#include "kwt/clipboard/window_handles.h"
#include "tests/kwt_clipboard/clipboard_fixtures.h"
#include "tests/support/log_capture.h"

namespace {

// Holds a data object for one test and releases it.
struct Data {
    // Takes over the reference that createDataObject returns, and the destructor gives it back.
    // Without hooks the object has nobody to tell when it ends.
    explicit Data(ICopyHooks* hooks = nullptr) : object(createDataObject(hooks)) {}
    ~Data()
    {
        // A test may release the object itself and set the pointer to null, as the stream test
        // does to watch the reference counts fall.
        if (object)
            object->Release();
    }
    IDataObject* operator->() { return object; }
    operator IDataObject*() { return object; }
    IDataObject* object;
};

bool putText(IDataObject* data, unsigned int format, const char* text)
{
    // The length includes the terminating zero, so "alpha" is stored as 6 bytes and can be read
    // back as a C string.
    return setData(data, format, const_cast<char*>(text), static_cast<unsigned int>(strlen(text) + 1));
}

std::string textOf(IDataObject* data, unsigned int format)
{
    // The buffer starts zeroed and at most 63 of its 64 bytes are filled, so the result is
    // terminated even when the block is longer or has no zero of its own.
    char buffer[64] = {};
    STGMEDIUM medium;
    if (!getData(data, format, &medium))
        return "(none)";
    size_t size = GlobalSize(medium.hGlobal);
    memcpy(buffer, GlobalLock(medium.hGlobal), size < sizeof buffer ? size : sizeof buffer - 1);
    GlobalUnlock(medium.hGlobal);
    // The block that getData handed over belongs to the reader, so it is freed here once its bytes
    // are copied.
    ReleaseStgMedium(&medium);
    return buffer;
}

std::vector<unsigned int> enumerated(IDataObject* data)
{
    std::vector<unsigned int> formats;
    IEnumFORMATETC* e = nullptr;
    if (FAILED(data->EnumFormatEtc(DATADIR_GET, &e)))
        return formats;
    FORMATETC f;
    // Asks for one format at a time, which is the case in which Next accepts a null count. The
    // loop ends at the first answer other than S_OK.
    while (e->Next(1, &f, nullptr) == S_OK)
        formats.push_back(f.cfFormat);
    e->Release();
    return formats;
}

TEST(DataObject, AnswersItsOwnInterfacesOnly)
{
    Data data;
    void* out = &out;
    EXPECT_EQ(data->QueryInterface(IID_IDataObject, &out), S_OK);
    EXPECT_EQ(out, static_cast<void*>(data.object));
    // A successful QueryInterface adds a reference. Giving it back at once keeps the count at 1,
    // which the 2 and 1 expected at the end depend on.
    data->Release();
    EXPECT_EQ(data->QueryInterface(IID_IUnknown, &out), S_OK);
    data->Release();
    EXPECT_EQ(data->QueryInterface(IID_IDropTarget, &out), E_NOINTERFACE);
    // The pointer still held the object from the call before, so null here shows that a refused
    // interface clears it.
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(data->QueryInterface(IID_IDataObject, nullptr), E_POINTER);
    EXPECT_EQ(data->AddRef(), 2u);
    EXPECT_EQ(data->Release(), 1u);
}

TEST(DataObject, GetDataFindsFormatAndAspectAndChecksTheMedium)
{
    Data data;
    ASSERT_TRUE(putText(data, CF_TEXT, "alpha"));
    FORMATETC f = globalFormat(CF_TEXT);
    STGMEDIUM medium;
    struct Case {
        unsigned int format;
        DWORD aspect;
        DWORD tymed;
        HRESULT result;
    } cases[] = {
        {CF_TEXT, DVASPECT_CONTENT, TYMED_HGLOBAL, S_OK},
        {CF_TEXT, DVASPECT_CONTENT, TYMED_HGLOBAL | TYMED_ISTREAM, S_OK},
        {CF_TEXT, DVASPECT_CONTENT, TYMED_ISTREAM, DV_E_TYMED},
        {CF_TEXT, DVASPECT_ICON, TYMED_HGLOBAL, E_NOTIMPL},
        {CF_UNICODETEXT, DVASPECT_CONTENT, TYMED_HGLOBAL, E_NOTIMPL},
    };
    // QueryGetData and GetData must agree on each row. Format and aspect are matched first and a
    // miss gives E_NOTIMPL; only then is the medium checked, which gives DV_E_TYMED. The wanted
    // medium is a mask, so HGLOBAL together with ISTREAM still finds the global block.
    for (const Case& c : cases) {
        f.cfFormat = static_cast<CLIPFORMAT>(c.format);
        f.dwAspect = c.aspect;
        f.tymed = c.tymed;
        EXPECT_EQ(data->QueryGetData(&f), c.result) << c.format << " " << c.tymed;
        HRESULT got = data->GetData(&f, &medium);
        EXPECT_EQ(got, c.result) << c.format << " " << c.tymed;
        // A refused call hands out no medium, so there is something to release only after success.
        if (SUCCEEDED(got))
            ReleaseStgMedium(&medium);
    }
    EXPECT_EQ(data->GetDataHere(&f, &medium), E_NOTIMPL);
    EXPECT_EQ(data->GetCanonicalFormatEtc(&f, &f), E_NOTIMPL);
    EXPECT_EQ(data->DAdvise(&f, 0, nullptr, nullptr), E_NOTIMPL);
    EXPECT_EQ(data->DUnadvise(0), E_NOTIMPL);
    EXPECT_EQ(data->EnumDAdvise(nullptr), E_NOTIMPL);
}

// Each reader gets a block of its own: what one changes, the next does not see.
TEST(DataObject, GetDataHandsOutCopiesOfGlobalBlocks)
{
    Data data;
    ASSERT_TRUE(putText(data, CF_TEXT, "alpha"));
    STGMEDIUM medium;
    ASSERT_TRUE(getData(data, CF_TEXT, &medium));
    EXPECT_EQ(medium.pUnkForRelease, nullptr);
    EXPECT_EQ(GlobalSize(medium.hGlobal), 6u);
    // Overwrites the five letters in the reader's own block and leaves its terminator. Reading the
    // format again must still give "alpha".
    memcpy(GlobalLock(medium.hGlobal), "omega", 5);
    GlobalUnlock(medium.hGlobal);
    ReleaseStgMedium(&medium);
    EXPECT_EQ(textOf(data, CF_TEXT), "alpha");

    char bytes[6] = {};
    EXPECT_TRUE(getData(data, CF_TEXT, bytes, 6));
    EXPECT_STREQ(bytes, "alpha");
    // This overload copies the first bytes of a block into the caller's buffer and fails when the
    // block holds fewer than asked. Of the 6 stored bytes, 6 or 2 can be read, but 7 cannot.
    EXPECT_TRUE(getData(data, CF_TEXT, bytes, 2));
    EXPECT_FALSE(getData(data, CF_TEXT, bytes, 7));
    EXPECT_FALSE(getData(data, CF_UNICODETEXT, bytes, 1));
    EXPECT_TRUE(hasData(data, CF_TEXT));
    EXPECT_FALSE(hasData(data, CF_UNICODETEXT));
}

TEST(DataObject, SetDataOfAPresentFormatReplacesItInPlace)
{
    Data data;
    ASSERT_TRUE(putText(data, CF_TEXT, "one"));
    ASSERT_TRUE(putText(data, payloadFormat(), "two"));
    // Setting the first format again must not move it behind the second or add a third entry,
    // which is what the enumerated list checks below.
    ASSERT_TRUE(putText(data, CF_TEXT, "three"));
    EXPECT_EQ(textOf(data, CF_TEXT), "three");
    EXPECT_EQ(textOf(data, payloadFormat()), "two");
    EXPECT_EQ(enumerated(data), (std::vector<unsigned int>{CF_TEXT, payloadFormat()}));
}

// Shared media keep their owner alive through a reference rather than a copy.
TEST(DataObject, StreamsAndReleaseObjectsAreSharedByReference)
{
    Data data;
    IStream* stream = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
    FORMATETC f = globalFormat(payloadFormat());
    f.tymed = TYMED_ISTREAM;
    STGMEDIUM medium = {};
    medium.tymed = TYMED_ISTREAM;
    medium.pstm = stream;
    // FALSE leaves the caller's medium with the caller, so the data object has to take a reference
    // of its own to keep the stream.
    ASSERT_EQ(data->SetData(&f, &medium, FALSE), S_OK);
    STGMEDIUM got;
    ASSERT_EQ(data->GetData(&f, &got), S_OK);
    EXPECT_EQ(got.pstm, stream);
    ReleaseStgMedium(&got);
    EXPECT_EQ(stream->AddRef(), 3u); // ours, the data object's, this call's
    stream->Release();

    // A bitmap without a release object cannot be copied.
    FORMATETC bitmapFormat = globalFormat(CF_BITMAP);
    bitmapFormat.tymed = TYMED_GDI;
    STGMEDIUM bitmap = {};
    bitmap.tymed = TYMED_GDI;
    bitmap.hBitmap = CreateBitmap(1, 1, 1, 1, nullptr);
    // The caller keeps its bitmap here too, so the data object would need a copy or something to
    // count, and it has neither.
    EXPECT_EQ(data->SetData(&bitmapFormat, &bitmap, FALSE), E_NOTIMPL);
    // With one, the handle is shared and the release object counted.
    bitmap.pUnkForRelease = stream;
    ASSERT_EQ(data->SetData(&bitmapFormat, &bitmap, FALSE), S_OK);
    ASSERT_EQ(data->GetData(&bitmapFormat, &got), S_OK);
    EXPECT_EQ(got.hBitmap, bitmap.hBitmap);
    EXPECT_EQ(got.pUnkForRelease, stream);
    // With a release object set, ReleaseStgMedium releases that object and leaves the bitmap
    // alone, so the handle stays valid for the data object and for the test.
    ReleaseStgMedium(&got);
    data->Release();
    // Keeps the destructor of Data from releasing the object a second time.
    data.object = nullptr;
    // The data object held the stream twice, as a medium and as the bitmap's release object. Zero
    // shows that both references went with it and the test's was the last.
    EXPECT_EQ(stream->Release(), 0u);
    DeleteObject(bitmap.hBitmap);
}

TEST(DataObject, TheHooksHearOfTheEndOnlyWhenThereWasData)
{
    Reference<CopyHooks> hooks(new CopyHooks());
    {
        // The inner scopes end the data object before the count is read, since the hooks are told
        // when its last reference goes.
        Data empty(hooks.get());
    }
    EXPECT_EQ(hooks->released, 0);
    {
        Data full(hooks.get());
        putText(full, CF_TEXT, "x");
    }
    EXPECT_EQ(hooks->released, 1);
}

// A data object that takes nothing, as a read-only one from elsewhere does.
class RefusingData : public DataObject {
public:
    RefusingData() : DataObject(nullptr) {}
    // Fails without touching the medium, so the block stays the property of setData, which has to
    // dispose of it.
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_FAIL; }
};

TEST(DataObject, ARefusedMediumIsLoggedAndFreed)
{
    RefusingData* data = new RefusingData();
    LogCapture log;
    EXPECT_FALSE(putText(data, CF_TEXT, "x"));
    EXPECT_TRUE(log.contains("SetData failed\n"));
    data->Release();
}

TEST(FormatEnumerator, WalksTheFormatsInOrder)
{
    Data data;
    putText(data, CF_TEXT, "a");
    putText(data, payloadFormat(), "b");
    putText(data, getSourceFormat(), "c");
    IEnumFORMATETC* e = nullptr;
    EXPECT_EQ(data->EnumFormatEtc(DATADIR_SET, &e), E_NOTIMPL);
    EXPECT_EQ(data->EnumFormatEtc(DATADIR_GET, nullptr), E_POINTER);
    ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, &e), S_OK);

    FORMATETC f[4];
    ULONG fetched = 99;
    EXPECT_EQ(e->Next(0, f, &fetched), S_FALSE);
    EXPECT_EQ(e->Next(2, f, nullptr), S_FALSE); // more than one needs a count
    EXPECT_EQ(e->Next(1, f, nullptr), S_OK);
    EXPECT_EQ(f[0].cfFormat, CF_TEXT);
    EXPECT_EQ(f[0].tymed, static_cast<DWORD>(TYMED_HGLOBAL));
    EXPECT_EQ(f[0].lindex, -1);

    IEnumFORMATETC* clone = nullptr;
    // Cloned after one of the three formats was read, so both enumerators stand before the second
    // one and then move independently.
    ASSERT_EQ(e->Clone(&clone), S_OK);
    EXPECT_EQ(e->Next(4, f, &fetched), S_OK); // fewer than asked
    EXPECT_EQ(fetched, 2u);
    EXPECT_EQ(f[0].cfFormat, payloadFormat());
    EXPECT_EQ(f[1].cfFormat, getSourceFormat());
    EXPECT_EQ(e->Next(1, f, &fetched), S_FALSE);

    EXPECT_EQ(clone->Next(1, f, &fetched), S_OK); // the clone kept its place
    EXPECT_EQ(f[0].cfFormat, payloadFormat());
    // One format is left for the clone here. Skipping two fails and leaves the position alone,
    // which is why skipping one still succeeds and then reaches the end.
    EXPECT_EQ(clone->Skip(2), S_FALSE);
    EXPECT_EQ(clone->Skip(1), S_OK);
    EXPECT_EQ(clone->Next(1, f, &fetched), S_FALSE);
    EXPECT_EQ(clone->Reset(), S_OK);
    EXPECT_EQ(clone->Skip(3), S_OK);
    clone->Release();
    e->Release();
}

TEST(WindowHandles, OnlyTheSameWindowInThisBuildsWidthIsLocal)
{
    Reference<TestWindow> a = openWindow(Rect(10, 300, 110, 360));
    Reference<TestWindow> b = openWindow(Rect(120, 300, 220, 360));
    class NotAWindow : public IBase {};
    Reference<NotAWindow> plain(new NotAWindow());
    unsigned char otherWidth[16] = {};
    uintptr_t handleA = reinterpret_cast<uintptr_t>(a->getHandle());
    // The bytes begin with the real handle of window a, so the stored size is what sets them apart
    // from a handle of this build.
    memcpy(otherWidth, &handleA, sizeof handleA);
    unsigned int wrongSize = HANDLE_BYTES == 8 ? 4 : 8;

    // NONE stores a null object, while ABSENT stores no entry at all. Two null handles are equal
    // and still do not make a local copy.
    enum Target { A, B, NONE, PLAIN, WRONG_SIZE, ABSENT };
    struct Case {
        Target source;
        Target target;
        bool local;
    } cases[] = {
        {A, A, true},          {A, B, false},          {A, NONE, false},       {NONE, NONE, false},
        {PLAIN, PLAIN, false}, {WRONG_SIZE, A, false}, {A, WRONG_SIZE, false}, {A, ABSENT, false},
    };
    auto put = [&](IDataObject* data, bool source, Target t) {
        IBase* object = t == A       ? static_cast<IBase*>(a.get())
                        : t == B     ? static_cast<IBase*>(b.get())
                        : t == PLAIN ? plain.get()
                                     : nullptr;
        if (t == ABSENT)
            return;
        if (t == WRONG_SIZE) {
            // Bypasses addSource and addTarget, which take an object and leave no way to choose
            // the width.
            setData(data, source ? getSourceFormat() : getTargetFormat(), otherWidth, wrongSize);
            return;
        }
        if (source)
            addSource(data, object);
        else
            addTarget(data, object);
    };
    for (const Case& c : cases) {
        Data data;
        put(data, true, c.source);
        put(data, false, c.target);
        EXPECT_EQ(isLocalCopy(data), c.local) << c.source << " " << c.target;
    }
    // A drag that left clears its target: the handle stays, as 0.
    Data data;
    addSource(data, a.get());
    addTarget(data, a.get());
    addTarget(data, nullptr);
    EXPECT_FALSE(isLocalCopy(data));
    unsigned char bytes[HANDLE_BYTES];
    ASSERT_TRUE(getData(data, getTargetFormat(), bytes, HANDLE_BYTES));
    // Starts at 1, so that the 0 expected below must have been written by the decoding.
    uintptr_t cleared = 1;
    EXPECT_TRUE(decodeHandleBytes(bytes, HANDLE_BYTES, &cleared));
    EXPECT_EQ(cleared, 0u);
    EXPECT_FALSE(isLocalCopy(nullptr));
}

TEST(DumpFormats, LogsOneLinePerFormat)
{
    Data data;
    putText(data, CF_TEXT, "a");
    // A null source is still stored as an entry, so the log has a second line for it.
    addSource(data, nullptr);
    LogCapture log;
    dumpFormats(data);
    char expected[256];
    // CF_TEXT is a predefined format without a registered name, so its name is blank. The number
    // of the registered format is assigned at run time and has to be filled in here.
    snprintf(expected, sizeof expected,
             "clipformat= (1), medium=1, lindex=-1, aspect=1\n"
             "clipformat=Zorvel DataSource (%u), medium=1, lindex=-1, aspect=1\n",
             getSourceFormat());
    EXPECT_EQ(log.text(), expected);
}

} // namespace
