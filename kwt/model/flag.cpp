/*
 * Implements the markers in two forms behind IFlag: a letter with a name, colour and value, or an
 * icon with a name. The first argument of createFlag picks the form.
 */
#include "kwt/model/flag.h"

#include "kwt/gdi/dc.h"
#include "kwt/gdi/icon.h"

namespace {

class LetterFlag : public IFlag {
public:
    LetterFlag(char l, const string& n, const Color& c, int v) : letter(l), name(n), color(c), value(v) {}
    int paint(IDC* dc, const Point& at) override
    {
        // A zero letter means an empty flag: it draws nothing, takes no width and has no text,
        // even when a name was given.
        if (!letter)
            return 0;
        dc->textOut(at, string(1, letter));
        return dc->getCharWidth(letter);
    }
    string getName() override { return name; }
    Color getColor() override { return color; }
    char getLetter() override { return letter; }
    string getText() override
    {
        // Letter 'A' with the name "Active" gives "A - Active"; without a name it gives just "A".
        if (!letter)
            return string();
        string text(1, letter);
        if (!name.empty()) {
            text += " - ";
            text += name;
        }
        return text;
    }
    int getValue() override { return value; }

private:
    char letter;
    string name;
    Color color;
    int value;
};

class IconFlag : public IFlag {
public:
    IconFlag(IIcon* i, unsigned int w, const string& n) : icon(i), width(w), name(n) {}
    int paint(IDC* dc, const Point& at) override
    {
        dc->drawIcon(at, icon, 0);
        // The width is the one given at creation; the icon is not measured.
        return static_cast<int>(width);
    }
    string getName() override { return name; }
    Color getColor() override { return Color(0u); }
    // A blank, not zero, which is how a letter flag marks itself empty.
    char getLetter() override { return ' '; }
    string getText() override { return name; }
    int getValue() override { return 0; }

private:
    Reference<IIcon> icon;
    unsigned int width;
    string name;
};

} // namespace

IFlag* createFlag(char letter, const string& name, const Color& color, int value)
{
    return new LetterFlag(letter, name, color, value);
}

IFlag* createFlag(IIcon* icon, unsigned int width, const string& name) { return new IconFlag(icon, width, name); }
