// The object window of a registration table entry: every row read-only,
// in the tabs General, Signal (with the per-rate signal strengths),
// Tandrel and Statistics.
#include "plugins/host_older/older_object_window.h"
#include "plugins/wavor2/rate_columns.h"
#include "plugins/wavor2/rate_tab.h"
#include "plugins/wavor2/registration_entry.h"

WAVOR2_BEGIN

namespace {

// The null name ends the list, not the code, since 0 is also the code of "none".
const MapEntry FRAMING_MODES[] = {
    {0, "none"}, {1, ""}, {2, "best fit"}, {3, "exact size"}, {4, "dynamic size"}, {0, nullptr},
};

// The largest 32-bit value, used as an upper bound that excludes nothing.
const unsigned int ANY = 0xFFFFFFFFu;

// Wraps an otherwise editable view; the ro... views below are read-only already and are passed
// without it.
IView* shown(IView* view) { return readOnlyView(view); }

// Two values of the entry joined by "/", each through its convertor.
IView* pair(RegistrationEntry* e, unsigned int* first, unsigned int* second, IConvertor* a, IConvertor* b)
{
    // Both members are described relative to the entry, which is also the object given to the text
    // view; the two must stay the same object.
    const member_type* u32 = mbr_type_generic(4);
    return roTextView(e, optDoubleConvertor(memberOf(e, first, u32), a, memberOf(e, second, u32), b, '/'), 0, 0);
}

// The device's counter pairs come as (tx, rx) fields and show the
// second field first.
IView* counters(RegistrationEntry* e, unsigned int (&values)[2])
{
    // For values {5, 9} the text has 9 before the slash and 5 after it.
    return pair(e, &values[1], &values[0], numberConvertor(), numberConvertor());
}

} // namespace

IBase* RegistrationEntry::createWindow(IBase* parent)
{
    // The window works on this entry itself: the views below get the addresses of its members, so
    // the entry has to live as long as the window.
    IObjectWindow* w = createObjectWindow(parent, this, true);
    if (!w)
        return nullptr;
    // Calls run in display order: a tab is opened first and the rows that follow go into it, so
    // moving a row past the next addTab moves it to another tab.
    w->addTab("General");
    w->addView("Radio Name", shown(stringView(&radioName, 0, ANY)), NO_GROUP);
    w->addView("MAC Address", roOptMACAddressView(&macAddress), NO_GROUP);
    w->addView("Interface", shown(enumView(&interface, createInterfaceEnum())), NO_GROUP);
    w->addView("Uptime", shown(intervalView(&uptime, 0, ANY)), NO_GROUP);
    w->addView("Ack. Timeout", shown(numberView(&ackTimeout, 10, 0, ANY, "us", true)), NO_GROUP);
    w->addView("Quendrix Version", shown(stringView(&softwareVersion, 0, ANY)), NO_GROUP);
    w->addBreak();
    // The limits are raw numbers in the entry; the convertor turns them into bitrate text.
    w->addView("AP Tx Limit", roTextView(&apTxLimit, bitrateConvertor(), 0, 0), NO_GROUP);
    w->addView("Client Tx Limit", roTextView(&clientTxLimit, bitrateConvertor(), 0, 0), NO_GROUP);
    w->addBreak();
    w->addView("Last IP", shown(ipAddressView(&lastIp, false)), NO_GROUP);
    w->addBreak();
    w->addView("AP", shown(booleanView(&accessPoint)), NO_GROUP);
    w->addView("WDS", shown(booleanView(&wds)), NO_GROUP);

    w->addTab("Signal");
    // The member counts thousandths of a second: with the scale of 1000 a stored 5000 stands for 5
    // s.
    w->addView("Last Activity", shown(scaledIntervalView(&lastActivity, 1000, 0, ANY, "s")), NO_GROUP);
    // An integer view rather than a number view, because these levels can be negative although the
    // members are unsigned.
    w->addView("Signal Strength", roIntegerView(&signalStrength, "dBm"), NO_GROUP);
    w->addView("Tx Signal Strength", roIntegerView(&txSignalStrength, "dBm"), NO_GROUP);
    w->addView("Signal To Noise", roIntegerView(&signalToNoise, "dB"), NO_GROUP);
    // Two number views joined into one row; the read-only wrapper goes around the joined view and
    // so covers both halves.
    w->addView("Tx/Rx CCQ",
               shown(compactDoubleView(numberView(&ccq[0], 10, 0, ANY, "", false), "/",
                                       numberView(&ccq[1], 10, 0, ANY, "%", false))),
               NO_GROUP);
    // Takes the vector's address, not a copy, so each fill shows the strengths the entry holds at
    // that time.
    w->addComponent(createRateStrengthTab("Signal Strengths", &rateStrengths));

    w->addTab("Tandrel");
    w->addView("Framing Mode", shown(enumView(&framingMode, createEnum(FRAMING_MODES))), NO_GROUP);
    w->addView("Framing Limit", shown(numberView(&framingLimit, 10, 0, ANY, "", true)), NO_GROUP);
    w->addView("Framing Current Size", shown(numberView(&framingCurrentSize, 10, 0, ANY, "", true)), NO_GROUP);
    w->addView("Tandrel", shown(booleanView(&tandrel)), NO_GROUP);

    w->addTab("Statistics");
    // Calls pair directly, since the rates are shown in stored order with element 0 first, while
    // counters would swap them. Each half gets its own enum over the same names.
    w->addView(
        "Tx/Rx Rate",
        pair(this, &rate[0], &rate[1], enumConvertor(createEnum(RATE_NAMES)), enumConvertor(createEnum(RATE_NAMES))),
        NO_GROUP);
    w->addView("Tx/Rx Packets", counters(this, packets), NO_GROUP);
    w->addView("Tx/Rx Bytes", counters(this, bytes), NO_GROUP);
    w->addBreak();
    w->addView("Tx/Rx Frames", counters(this, frames), NO_GROUP);
    w->addView("Tx/Rx Frame Bytes", counters(this, frameBytes), NO_GROUP);
    w->addBreak();
    w->addView("Tx/Rx Hw Frames", counters(this, hwFrames), NO_GROUP);
    w->addView("Tx/Rx Hw. Frame Bytes", counters(this, hwFrameBytes), NO_GROUP);
    // Called once, after the last tab and row have been added.
    w->finish();
    return w;
}

WAVOR2_END
