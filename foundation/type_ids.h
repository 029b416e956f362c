#pragma once
// Every id that cast(unsigned int) answers, in one table, so that no two
// interfaces ever share a number by accident. An id names one interface;
// where the object layer and the toolkit both speak of an id, the interface
// here is the one both use (the object layer's list of objects is an IEnum,
// its listener pair an IListener, its read view of a map the table data, and
// an object map is the object source behind an enumeration of objects).
enum : unsigned int {
    TYPE_ID_WINDOW = 1,            // IWindow
    TYPE_ID_TOOLTIP_WINDOW = 2,    // the tooltip window
    TYPE_ID_TOOLBAR = 3,           // IToolbar
    TYPE_ID_READ_ONLY_TEXT = 5,    // the text field of a read-only view
    TYPE_ID_STATIC = 6,            // IStatic
    TYPE_ID_STATUS_BAR = 7,        // IStatusBar
    TYPE_ID_CHECK_BOX = 8,         // the check box
    TYPE_ID_COMBO_BOX = 9,         // IComboBox
    TYPE_ID_TABLE = 10,            // the table widget
    TYPE_ID_TAB_PANE = 11,         // ITabPane
    TYPE_ID_FLOW_PANE = 100,       // flow pane
    TYPE_ID_GRID_PANE = 101,       // grid pane
    TYPE_ID_SURROUNDED_PANE = 102, // surrounded pane
    TYPE_ID_FIELD_PANE = 103,      // field pane
    TYPE_ID_MDI_PANE = 104,        // IMDIPane, the MDI child frame
    TYPE_ID_DECK_PANE = 105,       // deck pane
    TYPE_ID_MDI_WORKSPACE = 106,   // MDIWorkspace
    TYPE_ID_FRAMED_PANE = 107,     // IFramedPane
    TYPE_ID_PERSISTENT = 108,      // IPersistent
    TYPE_ID_FIELD_TABLE = 109,     // IFieldTable
    TYPE_ID_WINDOW_PRODUCER = 110, // IWindowProducer and IService
    TYPE_ID_GRID_ROW = 111,        // a grid row's insets
    TYPE_ID_ENUM = 200,            // IEnum (also a convertor standing for an enumeration, and a list of objects)
    TYPE_ID_LISTENER = 201,        // IListener (also a map's listener pair)
    TYPE_ID_DEFAULT_BUTTON = 202,  // IDefaultButton
    TYPE_ID_TAB_CYCLE = 203,       // ITabCycle
    TYPE_ID_TABLE_DATA = 205,      // ITableData, the read view of a map
    TYPE_ID_FIELD_TITLE = 208,     // IFieldTitle
    TYPE_ID_CONVERTOR = 210,       // IConvertor
    TYPE_ID_PRESENCE_FLAG = 211,   // presence flag of a view whose field can be absent
    TYPE_ID_DEVICE_FILTER = 212,   // device-filter predicate
    TYPE_ID_BOOL_VALUE = 213,      // IBoolValue
    TYPE_ID_GRAPH_MODEL = 214,     // IGraphModel
    TYPE_ID_APPENDED_ROWS = 215,   // IAppendedRows, a reset that only appended objects
    TYPE_ID_SLOT_BUTTONS = 216,    // ISlotButtons, a toolbar as descriptor slots add buttons to it
    TYPE_ID_EDIT_BOX = 217,        // the text box of an editable text view, once made
    TYPE_ID_LOOPER = 1002,         // Looper
    TYPE_ID_OBJECT_HOLDER = 1004,  // ObjectHolder, the owner of one object
    TYPE_ID_OBJECT_SOURCE = 1005,  // an object map: the source behind an enumeration of objects
    TYPE_ID_OBJECT_WINDOW = 1006,  // IObjectWindow, the window an object form is embedded in
    TYPE_ID_OBJECT_PANE = 1007,    // IObjectPane, an object form's body
    TYPE_ID_SETUP_MANAGER = 1008,  // ISetupManager, the owner of a device wizard's form
    TYPE_ID_TABLE_PANE = 1009,     // a table pane
    TYPE_ID_TABLE_WINDOW = 1010,   // a table window, as the descriptor engine fills it
    TYPE_ID_OBJECT_QUERY = 1011,   // IObjectQuery
    TYPE_ID_OBJECT_ACTION = 1012,  // IObjectAction
    TYPE_ID_RUNNABLE = 1013,       // IRunnable: command runner and terminal opener
    TYPE_ID_TABLE_DETAIL = 1014,   // TableDetail, the detail area of a table in a form
};
