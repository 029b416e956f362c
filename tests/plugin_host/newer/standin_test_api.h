#pragma once
// The stand-in host's plain-C test API. A test program reaches it by
// GetProcAddress in quenlib.dll (i686), or links the stand-in natively.
// Texts are copied into the caller's buffer; each call answers the length
// the whole text needs (the buffer holds at most capacity - 1 bytes and a
// NUL), so a caller can ask again with a larger one.
#ifdef __cplusplus
extern "C" {
#endif

#if defined(ZV_PLUGIN_DLL) && defined(ZV_QUENLIB_BUILD)
#define STANDIN_TEST_API __declspec(dllexport)
#else
#define STANDIN_TEST_API
#endif

// Calls every registered constructor once; answers how many ran.
STANDIN_TEST_API int quenlib_test_construct(void);
// How many constructors the plug-ins registered.
STANDIN_TEST_API int quenlib_test_constructors(void);
// The service manager's reference count (the host holds one).
STANDIN_TEST_API int quenlib_test_manager_refs(void);
// How often a plug-in looked a slot up by name.
STANDIN_TEST_API int quenlib_test_slot_lookups(void);
// How many slot objects belong to more than one type (nested slots, list
// entries and deck panes included).
STANDIN_TEST_API int quenlib_test_slots_in_several_types(void);
// How many ObjectMapRefs were constructed.
STANDIN_TEST_API int quenlib_test_map_refs(void);
// The recording: services in order with their types, slots and conditions.
STANDIN_TEST_API unsigned int quenlib_test_dump(char* out, unsigned int capacity);
// The global handler's log: one line per send, request, cancel and reply.
STANDIN_TEST_API unsigned int quenlib_test_handler_log(char* out, unsigned int capacity);
// Delivers "M2" bytes as the reply to request k (from 1); a cancelled
// request gets nothing unless force is set. Answers 1 when delivered.
STANDIN_TEST_API int quenlib_test_reply(unsigned int k, const unsigned char* data, unsigned int length, int force);
// A reply source answers every later request at once, as a device would:
// it gets the command, the path (ended by 0xFFFFFFFF) and the request's
// "M2" bytes, writes the reply's bytes into out (capacity bytes at most)
// and answers their length, or 0 to leave the request waiting for
// quenlib_test_reply. Null removes it.
typedef unsigned int (*QuenlibReplySource)(unsigned int command, const unsigned int* path, const unsigned char* request,
                                           unsigned int length, unsigned char* out, unsigned int capacity);
STANDIN_TEST_API void quenlib_test_set_reply_source(QuenlibReplySource source);
// The last message a plug-in sent or requested, as "M2" bytes.
STANDIN_TEST_API unsigned int quenlib_test_last_sent(unsigned char* out, unsigned int capacity);
// Counted bases that the plug-in checked outside every announced block,
// and the number of announced blocks.
STANDIN_TEST_API int quenlib_test_unannounced_bases(void);
STANDIN_TEST_API int quenlib_test_announced_blocks(void);
// Drops every reference the host holds; answers how many objects were
// destroyed by it (counted through their destructors where the host made
// them, and through the plug-ins' releases otherwise).
STANDIN_TEST_API int quenlib_test_release_all(void);
// How many icons the plug-ins asked for, and how many of them named a
// module other than the given one.
STANDIN_TEST_API int quenlib_test_icons(void);
STANDIN_TEST_API int quenlib_test_icons_not_from(void* module);
// How many windows the host made and how many of them were destroyed.
STANDIN_TEST_API int quenlib_test_windows(void);
STANDIN_TEST_API int quenlib_test_destroyed_windows(void);
// Makes an object of the type whose title (CType::name) is given, as a
// user's new object, calls the type's new-object function and prints the
// record: "caption=value" per bound slot of the type (a byte vector as
// "[n] aa:bb", a date as its two words, anything else as its first word).
STANDIN_TEST_API unsigned int quenlib_test_new_object(const char* title, char* out, unsigned int capacity);
// The form of an object of the map type with that name (as the dump names
// it) for the given values: the caption of each slot it shows, one a line
// in form order (a deck's pane and a group's members two blanks further
// in), " disabled" after a slot whose condition fails without hiding it.
// Values are "caption=number" separated by ';' ("info/bands=3" for a part
// of a status slot, "hwtype=-1"); a condition's clause on a value not
// given does not hold.
STANDIN_TEST_API unsigned int quenlib_test_form(const char* map, const char* values, char* out, unsigned int capacity);
// Seeds the plug-ins' pseudo-random numbers (the host seeds them once at
// load).
STANDIN_TEST_API void quenlib_test_seed(unsigned int seed);
// A row of the first type built with that name, in a map of that type
// (held by the host until it releases everything), for tests of the
// plug-in's row actions.
STANDIN_TEST_API void* quenlib_test_row(const char* typeName, unsigned int id);
// Sets the value of the object's bound slot of that caption: a 32-bit
// value, or raw bytes. Answers 0 when the type has no such slot.
STANDIN_TEST_API int quenlib_test_set_u32(void* object, const char* slot, unsigned int value);
STANDIN_TEST_API int quenlib_test_set_raw(void* object, const char* slot, const unsigned char* data,
                                          unsigned int length);
// Sets the text of the object's bound text slot of that caption.
STANDIN_TEST_API int quenlib_test_set_text(void* object, const char* slot, const char* text);
// Sets an array value of the object's bound slot of that caption: u32
// numbers, or texts. Answers 0 when the slot is not of that kind.
STANDIN_TEST_API int quenlib_test_set_u32s(void* object, const char* slot, const unsigned int* values,
                                           unsigned int count);
STANDIN_TEST_API int quenlib_test_set_texts(void* object, const char* slot, const char* const* texts,
                                            unsigned int count);
// The status object of the object's status slot of that caption (made on
// the first request, held by the host, the same one the plug-in gets);
// its parts are set with the setters above.
STANDIN_TEST_API void* quenlib_test_status(void* object, const char* status);
// Puts the object into the map at the device path (first, second) so that
// the map's find-by-id operation finds it.
STANDIN_TEST_API int quenlib_test_place(void* object, unsigned int first, unsigned int second);
// A new row in the container of that number (as the dump numbers them),
// which its find-by-id operation then finds; null without that container.
STANDIN_TEST_API void* quenlib_test_container_row(int container, unsigned int id);
// Tells every listener subscribed at the object's owner that the object
// changed; answers how many heard it.
STANDIN_TEST_API int quenlib_test_notify(void* object);
// An editor the host made for a slot or a plug-in: "<kind> "caption"
// <how> values [..] names [..]" (the values and names its enumeration
// offers now; "-" for a value without a name).
STANDIN_TEST_API unsigned int quenlib_test_view(void* view, char* out, unsigned int capacity);
// Sets the value the editor shows, as a user would, and tells its value
// listeners. Answers 0 for a view the host did not make.
STANDIN_TEST_API int quenlib_test_view_set(void* view, unsigned int value);
// Runs the context-menu action of that caption on the object (the tools
// it reaches log to the handler's log); answers 0 without one.
STANDIN_TEST_API int quenlib_test_act(void* object, const char* caption);
// Names an object that quenlib_test_row made (its getName).
STANDIN_TEST_API void quenlib_test_set_name(void* object, const char* name);
// Saves (save set, at level 0x4000) or loads the settings of the window
// registered as persistent under that window's number, in a settings
// record the host keeps for the window; answers the record's number, 0
// when no window is registered there.
STANDIN_TEST_API int quenlib_test_persist(int window, int save);
// The values of the host's settings record of that number, "key=hex" in
// key order, spaces between; empty for an unknown number.
STANDIN_TEST_API unsigned int quenlib_test_settings(unsigned int number, char* out, unsigned int capacity);
// Stores the bytes under the key of the settings record of that number,
// as a value saved by another program might be; 0 for an unknown number.
STANDIN_TEST_API int quenlib_test_store_setting(unsigned int number, const char* key, const unsigned char* bytes,
                                                unsigned int length);
// Forgets the settings record of that number, as the host does with a
// record no one has asked for; answers 0 for an unknown number.
STANDIN_TEST_API int quenlib_test_drop_settings(unsigned int number);
// While set, createMDIPane makes no pane (a host out of windows).
STANDIN_TEST_API void quenlib_test_refuse_mdi_panes(int refuse);
// As a user would: presses the button of that index on the toolbar window
// of that number (from 1, as the dump numbers windows), answering how many
// listeners heard it; selects rows of a table window (ids in selection
// order); opens a row of a table window, whose window producer the host
// makes when withProducer is set (answers 0 without an open handler);
// closes a window (its destroy listeners hear it once).
STANDIN_TEST_API int quenlib_test_press(int window, unsigned int index);
STANDIN_TEST_API int quenlib_test_select(int window, const unsigned int* ids, unsigned int count);
STANDIN_TEST_API int quenlib_test_open_row(int window, unsigned int id, int withProducer);
STANDIN_TEST_API int quenlib_test_close(int window);
// Presses the window button of that caption on the object's form: the
// button's producer for the object, opened as the host opens producers.
// Answers 1 when a window opened.
STANDIN_TEST_API int quenlib_test_open_tool(void* object, const char* caption);
// Presses the button slot of that caption in an action's window (its
// function hears the window's action); answers 1 when one was called.
STANDIN_TEST_API int quenlib_test_press_slot(int window, const char* caption);
// While set, CAction::createAction makes no action.
STANDIN_TEST_API int quenlib_test_refuse_actions(int refuse);
// Forgets everything (a fresh host for the next native test).
STANDIN_TEST_API void quenlib_test_reset(void);

#ifdef __cplusplus
}
#endif
