/*
 * Feeds byte strings to a terminal screen and keeps what it sends back. The fixture hooks a reply
 * recorder and a bell counter to the screen as it is built, so a test calls feed first and then
 * reads the listeners, the dump or single lines.
 */
#pragma once
// A screen with its replies and bells recorded, and helpers to read its dump.
#include <string>
#include <vector>

#include "api/terminal/terminal_screen.h"
#include "api/terminal/text_event.h"

class ReplyRecorder : public EventListener {
public:
    void onEvent(IEvent* event) override
    {
        string text = static_cast<TextEvent*>(event)->getText();
        replies.push_back(std::string(text.data(), text.length()));
    }
    std::vector<std::string> replies;
};

class CountingListener : public EventListener {
public:
    void onEvent(IEvent*) override { ++count; }
    int count = 0;
};

struct ScreenFixture {
    ScreenFixture() : screen(new TerminalScreen), replies(new ReplyRecorder), bells(new CountingListener)
    {
        screen->setOutputListener(replies);
        screen->setBellListener(bells);
    }
    void feed(const std::string& bytes) { screen->feed(bytes.data(), static_cast<uint32_t>(bytes.size())); }
    std::string dump() const
    {
        string d = screen->dump();
        return std::string(d.data(), d.length());
    }
    // The dump from its scrollback line on: the lines without cursor and modes.
    std::string lines() const
    {
        std::string d = dump();
        // Without a scrollback line find gives npos, and substr then throws, so a test stops
        // instead of comparing the wrong text.
        return d.substr(d.find("scrollback"));
    }
    std::string lineText(uint32_t index) const
    {
        const TerminalLine& line = screen->getLine(index);
        std::string s;
        // A cell of 0x80 or above becomes one '#', so the text keeps one char for each cell.
        for (uint32_t i = 0; i < line.size(); ++i)
            s += line[i].character < 0x80 ? static_cast<char>(line[i].character) : '#';
        return s;
    }

    Reference<TerminalScreen> screen;
    Reference<ReplyRecorder> replies;
    Reference<CountingListener> bells;
};
