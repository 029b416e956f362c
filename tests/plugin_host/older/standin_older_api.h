#pragma once
// The older stand-in host's plain-C test API. A test program reaches it by
// GetProcAddress in the older quenlib.dll (i686), or links the stand-in
// natively. Texts are copied into the caller's buffer; each call answers
// the length the whole text needs (at most capacity - 1 bytes and a NUL are
// written), so a caller can ask again with a larger one.
#ifdef __cplusplus
extern "C" {
#endif

#if defined(ZV_PLUGIN_DLL) && defined(ZV_QUENLIB_BUILD)
#define OLDER_TEST_API __declspec(dllexport)
#else
#define OLDER_TEST_API
#endif

// Calls every registered constructor once; answers how many ran.
OLDER_TEST_API int quenlib_older_test_construct(void);
OLDER_TEST_API int quenlib_older_test_constructors(void);
// The service manager's reference count (the host holds one).
OLDER_TEST_API int quenlib_older_test_manager_refs(void);
// With 1, getServiceManager answers null.
OLDER_TEST_API void quenlib_older_test_set_no_manager(int none);
// Map factories that answer null, by bit: 1 createObjectMap, 2
// createOrderedObjectMap, 4 createObjectHolder, 8 createFilteredMap.
OLDER_TEST_API void quenlib_older_test_set_null_factories(int mask);
// Starts every registered service in registration order; answers how many.
OLDER_TEST_API int quenlib_older_test_start(void);
// The recording: one line per host call, in call order.
OLDER_TEST_API unsigned int quenlib_older_test_dump(char* out, unsigned int capacity);
// Flags and icons the host made that are still referenced.
OLDER_TEST_API int quenlib_older_test_live_flags(void);
OLDER_TEST_API int quenlib_older_test_live_icons(void);
// Asks the provider registered under prefix for (name, id); the text says
// what the consumer got: "producer <prefix> <name> <id>", "object <name>",
// or "none".
OLDER_TEST_API unsigned int quenlib_older_test_provide(const char* prefix, const char* name, unsigned int id, char* out,
                                                       unsigned int capacity);
// Builds an interface of that type number through the factory the plug-in
// registered for it, from "M2" bytes, with that id, into the interface
// table (20, 0). Answers 1 when a factory made it.
OLDER_TEST_API int quenlib_older_test_add_interface(unsigned int type, unsigned int id, const unsigned char* record,
                                                    unsigned int length);
// The test's device: answers one "M2" request with one "M2" reply into
// the buffer and gives the reply's length (0: no reply; more than the
// capacity: ask again with that much).
typedef unsigned int (*quenlib_older_reply_source)(const unsigned char* request, unsigned int length,
                                                   unsigned char* reply, unsigned int capacity);
OLDER_TEST_API void quenlib_older_test_set_reply_source(quenlib_older_reply_source source);
// Fills every live map (CMD_GETALL, all pages; the interface table by
// type number) and holder (its command and request fields, else CMD_GET)
// from the reply source; answers how many objects were filled.
OLDER_TEST_API int quenlib_older_test_load(void);
// Row `index` of the map at `path` ("88,2"), or with the index
// QUENLIB_OLDER_HOLDER_ROW the object of the holder at that path, every
// field packed back into device form with its STD_ID (when it has one),
// as "M2" bytes; answers the length (0: no such row).
#define QUENLIB_OLDER_HOLDER_ROW 0xFFFFFFFFu
OLDER_TEST_API unsigned int quenlib_older_test_row(const char* path, unsigned int index, unsigned char* out,
                                                   unsigned int capacity);
// Opens the window of the registered service of that name as the host's
// launcher does; answers 1 when it gave a table window, which the host then
// shows (the window shown before is closed).
OLDER_TEST_API int quenlib_older_test_open_service(const char* name);
// The shown table window's recording: title, tabs with their flag and row
// count, columns with widths, buttons with icons, row-menu entries with
// flags, and every row as its cells (a bar as "[n/1000]").
OLDER_TEST_API unsigned int quenlib_older_test_window_dump(char* out, unsigned int capacity);
// Makes that tab current and selects the rows with those ids.
OLDER_TEST_API int quenlib_older_test_window_select(unsigned int tab, const unsigned int* ids, unsigned int count);
// Presses the current tab's button with that caption; 1 when there is one.
OLDER_TEST_API int quenlib_older_test_window_press(const char* caption);
// Chooses the row-menu entry with that caption on the current tab's row
// at that index; 1 when both exist.
OLDER_TEST_API int quenlib_older_test_window_row_action(const char* caption, unsigned int row);
// Closes the shown window (the host lets go of it).
OLDER_TEST_API void quenlib_older_test_window_close(void);
// Opens the object window of row `index` of the map at `path` (a holder's
// object with QUENLIB_OLDER_HOLDER_ROW; a new row of the map, made from an
// empty record and not on the device, with QUENLIB_OLDER_NEW_ROW) as the
// host does; answers 1 when an object window came, which the host then
// shows (the one shown before is closed).
#define QUENLIB_OLDER_NEW_ROW 0xFFFFFFFEu
OLDER_TEST_API int quenlib_older_test_open_object(const char* path, unsigned int index);
// Opens the window of a new interface of that type number, made by the
// factory the plug-in registered from an empty record (id 0xFFFFFFFF);
// answers 1 when an object window came.
OLDER_TEST_API int quenlib_older_test_open_new_interface(unsigned int type);
// The shown object window's recording: the object's name, the flag, the
// number of condition groups, the finishing calls, then by tab each row
// (its group, caption, view and the value it shows; "(hidden)" while a
// condition of its group fails), the breaks, and the conditions.
OLDER_TEST_API unsigned int quenlib_older_test_form_dump(char* out, unsigned int capacity);
// Types the text into the view captioned so: 1 taken, 0 refused (the
// value unchanged), -1 no such view.
OLDER_TEST_API int quenlib_older_test_form_type(const char* caption, const char* typed);
// Presses a button of the form: -1 none with that caption, 0 it did
// nothing (no action or doit, or no listener), 1 pressed.
OLDER_TEST_API int quenlib_older_test_form_press(const char* caption);
OLDER_TEST_API void quenlib_older_test_form_close(void);
// The object actions and doits the host made that are still referenced,
// one line each in the order they were made: path, period and commands
// (command/flag), id, and the names of the request and result objects.
OLDER_TEST_API unsigned int quenlib_older_test_actions(char* out, unsigned int capacity);
// Window states registered with registerPersistent and still there; the
// recording numbers them from 1 in registration order.
OLDER_TEST_API int quenlib_older_test_persistents(void);
// Has state `index` save into a fresh settings message and gives what it
// stored, one "key=hex hex ..." line per key (empty: no such state).
OLDER_TEST_API unsigned int quenlib_older_test_persist_save(unsigned int index, char* out, unsigned int capacity);
// Hands state `index` a settings message holding the keys of that text, as
// the host does when it reopens a window; 1 when it was handed over (0: no
// such state, or a line not of the form).
OLDER_TEST_API int quenlib_older_test_persist_load(unsigned int index, const char* saved);
// The requests that wait for a reply (sendRequest), oldest first: how
// many wait, and the oldest answered with that error number (0: success);
// 1 when there was one.
OLDER_TEST_API int quenlib_older_test_pending(void);
OLDER_TEST_API int quenlib_older_test_answer(unsigned int errorNumber);
// With 1, createMDIPane answers null.
OLDER_TEST_API void quenlib_older_test_set_no_panes(int none);
// The MDI panes the frame shows, and the newest one's recording: title,
// icon, position and listeners, the toolbar (insets, then buttons,
// separators and the lay-out call in call order), the content (table:
// insets, columns with widths, sort order, rows as their cells; tabbed and
// framed panes with what they hold).
OLDER_TEST_API int quenlib_older_test_panes(void);
OLDER_TEST_API unsigned int quenlib_older_test_pane_dump(char* out, unsigned int capacity);
// On the newest pane: presses the toolbar button with that caption,
// selects the rows with those ids, opens the row at that index (the
// table's open listener), activates the window, or closes it as its close
// box does. 1 when there was such a thing.
OLDER_TEST_API int quenlib_older_test_pane_press(const char* caption);
OLDER_TEST_API int quenlib_older_test_pane_select(const unsigned int* ids, unsigned int count);
OLDER_TEST_API int quenlib_older_test_pane_open_row(unsigned int index);
OLDER_TEST_API int quenlib_older_test_pane_activate(void);
OLDER_TEST_API int quenlib_older_test_pane_close(void);
// Drops every reference the host holds (services, maps, holders, the
// provider); answers how many host references were dropped.
OLDER_TEST_API int quenlib_older_test_release_all(void);
// Forgets everything (a fresh host for the next native test).
// Tells the owners' subscribers of the objects with that id that they
// changed; how many listeners were told.
OLDER_TEST_API int quenlib_older_test_object_changed(unsigned int id);
// The subscriptions the live maps and holders keep.
OLDER_TEST_API int quenlib_older_test_subscriptions(void);
OLDER_TEST_API void quenlib_older_test_reset(void);

#ifdef __cplusplus
}
#endif
