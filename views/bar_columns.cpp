// Columns drawn as bars: a ratio of one value against a full scale, and the
// history of an array of samples.
#include <stdint.h>
#include <string.h>

#include "foundation/member.h"
#include "foundation/vector.h"
#include "kwt/gdi/brush.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/font.h"
#include "kwt/table/highlighted_text.h"
#include "kwt/widget/tooltip.h"
#include "views/convertor.h"
#include "views/number_convertors.h"
#include "views/table_columns.h"

namespace {

const uint32_t NO_CATEGORY = 0xFFFFFFFFu;
const Color LIGHT_BLUE(63, 187, 239);

// Shows one 32-bit field of a row as text with a bar beside it. The text, the tooltip and the sort
// order use the stored value, while the bar and the category use base + value, limited to the full
// scale.
class RatioColumn : public IColumnData {
public:
    RatioColumn(const member& field, uint32_t kind, int32_t base, uint32_t fullScale)
        : base(base), fullScale(fullScale),
          convertor(kind == 1 ? integerConvertor(INT32_MIN, INT32_MAX, INT32_MIN, 0)
                              : fixedPointConvertor(kind, static_cast<unsigned int>(INT32_MIN), INT32_MAX, false)),
          brush(createSolidBrush(LIGHT_BLUE))
    {
        init(this->field, field);
        int32_t full = static_cast<int32_t>(fullScale);
        // Formatted once, since paint measures this text for each row to find where the bar
        // starts.
        fullText = convertor->format(&full);
    }
    ~RatioColumn() override { destroy(field); }

    int paint(IDC* dc, IObject* row, const Rect& cell, const Color& highlight, const string& findText,
              bool detail) override
    {
        int width = cell.right - cell.left;
        if (width <= 5)
            return 0;
        dc->selectFont(getDefaultGUIFont());
        // The width of the full-scale text, not of the row's own, sets the start of the bar, so
        // bars in cells with the same left edge line up and can be compared.
        int w = dc->getTextSize(fullText).x;
        Rect bar(cell.left + w + 5, cell.top + 1, cell.right, cell.bottom - 1);
        if (detail && bar.right - bar.left > 100)
            bar.right = bar.left + 100;
        drawHighlightedText(dc, getText(row), Rect(cell.left, cell.top, cell.left + w, cell.bottom), highlight,
                            findText, false);
        uint64_t v = limited(row);
        // A zero full scale would divide by zero below, and a cell narrower than the text would
        // turn a negative bar width into a huge unsigned one.
        if (fullScale && v && bar.right > bar.left) {
            // The product is taken in 64 bits, as it can pass 32. With 80 pixels, a value of 30
            // and a full scale of 120, the bar is 20 pixels long.
            uint64_t length = static_cast<uint64_t>(bar.right - bar.left) * v / fullScale;
            if (length < 2)
                length = 2;
            // limited() already keeps the quotient within the bar, so this matters only when the
            // two-pixel minimum meets a bar one pixel wide.
            if (length > static_cast<uint64_t>(bar.right - bar.left))
                length = static_cast<uint64_t>(bar.right - bar.left);
            dc->fillRect(Rect(bar.left, bar.top, bar.left + static_cast<int>(length), bar.bottom), brush);
        }
        return width;
    }
    IWindow* createTooltip(IDC*, IObject* row, const Rect&) override { return ::createTooltip(getText(row)); }
    bool alwaysHasValue() override { return true; }
    bool hasValue(IObject*) override { return true; }
    string getText(IObject* row) override
    {
        int32_t v = value(row);
        return convertor->format(&v);
    }
    bool less(IObject* a, IObject* b) override { return value(a) < value(b); }
    IListener* notifier() override { return nullptr; }
    uint32_t getCategory(IObject* row) override
    {
        if (!fullScale)
            return NO_CATEGORY;
        // The category is the upper bound of a band, and the division drops the fraction: with a
        // full scale of 200, a sum of 11 gives 5 and stays in band 5, while 12 gives 6 and goes to
        // band 10.
        uint64_t p = limited(row) * 100 / fullScale;
        if (p <= 5)
            return 5;
        if (p <= 10)
            return 10;
        if (p <= 30)
            return 30;
        if (p <= 50)
            return 50;
        return 100;
    }
    string getCategoryName(IObject* row) override
    {
        uint32_t category = getCategory(row);
        if (category == NO_CATEGORY)
            return string();
        string name(category);
        name += '%';
        return name;
    }
    IFont* getFont(IObject*) override { return getDefaultGUIFont(); }

private:
    int32_t value(IObject* row)
    {
        int32_t v;
        memcpy(&v, reinterpret_cast<const char*>(row) + field.offset, sizeof v);
        return v;
    }
    // base + value within 0 and the full scale: a negative sum draws no bar.
    uint64_t limited(IObject* row)
    {
        int64_t v = static_cast<int64_t>(base) + value(row);
        if (v < 0)
            return 0;
        return static_cast<uint64_t>(v) > fullScale ? fullScale : static_cast<uint64_t>(v);
    }

    member field;
    int32_t base;
    uint32_t fullScale;
    Reference<IConvertor> convertor;
    Reference<IBrush> brush;
    string fullText;
};

class HistoryBarColumn : public IColumnData {
public:
    // The colours are turned into brushes here, but thresholds is kept as a bare pointer, so its
    // array must outlive the column.
    HistoryBarColumn(const member& field, int32_t base, int32_t fullScale, const int32_t* thresholds,
                     const Color* colours, uint32_t count)
        : base(base), fullScale(fullScale), thresholds(thresholds), count(thresholds ? count : 0)
    {
        init(this->field, field);
        // count is the parameter here, not the member, which is 0 without thresholds: the colours
        // still get their brushes then, and brushFor uses the last one.
        for (uint32_t i = 0; colours && i < count; ++i)
            brushes.add(createSolidBrush(colours[i]));
        // brushFor falls back on brushes.back(), so the list must not stay empty.
        if (brushes.empty())
            brushes.add(createSolidBrush(LIGHT_BLUE));
    }
    ~HistoryBarColumn() override { destroy(field); }

    int paint(IDC* dc, IObject* row, const Rect& cell, const Color&, const string&, bool) override
    {
        const vector<uint32_t>& samples = array(row);
        int height = cell.bottom - cell.top - 2;
        if (fullScale <= 0 || height <= 0)
            return cell.right - cell.left;
        int x = cell.right - 3;
        // Walks back from the last sample and takes every second one: five samples draw indexes 4,
        // 2 and 0. A bar is 3 pixels wide and x moves by 4, which leaves a gap of one. The index
        // is unsigned, so a step down from 1 must stop at 0 instead of wrapping.
        for (uint32_t i = samples.size(); i > 0 && x >= cell.left; i = i >= 2 ? i - 2 : 0) {
            int64_t v = static_cast<int64_t>(base) + static_cast<int32_t>(samples[i - 1]);
            // Only the height is limited; brushFor gets v as it is, so a threshold above the full
            // scale still counts.
            int64_t h = v < 0 ? 0 : (v > fullScale ? fullScale : v);
            int64_t barHeight = h * height / fullScale;
            if (barHeight < 1)
                barHeight = 1;
            int bottom = cell.bottom - 1;
            dc->fillRect(Rect(x, bottom - static_cast<int>(barHeight), x + 3, bottom), brushFor(v));
            x -= 4;
        }
        return cell.right - cell.left;
    }
    IWindow* createTooltip(IDC*, IObject*, const Rect&) override { return nullptr; }
    bool alwaysHasValue() override { return false; }
    bool hasValue(IObject* row) override { return !array(row).empty(); }
    string getText(IObject* row) override
    {
        const vector<uint32_t>& samples = array(row);
        return samples.empty() ? string() : string(static_cast<int32_t>(samples.back()));
    }
    bool less(IObject* a, IObject* b) override
    {
        const vector<uint32_t>& x = array(a);
        const vector<uint32_t>& y = array(b);
        for (uint32_t i = 0; i < x.size() && i < y.size(); ++i) {
            if (x[i] != y[i])
                return x[i] < y[i];
        }
        return x.size() < y.size();
    }
    IListener* notifier() override { return nullptr; }
    uint32_t getCategory(IObject*) override { return NO_CATEGORY; }
    string getCategoryName(IObject*) override { return string(); }
    IFont* getFont(IObject*) override { return getDefaultGUIFont(); }

private:
    const vector<uint32_t>& array(IObject* row)
    {
        return *reinterpret_cast<const vector<uint32_t>*>(reinterpret_cast<const char*>(row) + field.offset);
    }
    IBrush* brushFor(int64_t v)
    {
        // The first threshold above v picks the brush, so ascending thresholds form bands. With 10
        // and 20 and two colours, 5 takes the first and 10 the second; 25 passes both and takes
        // the last brush, again the second.
        for (uint32_t i = 0; i < count && i < brushes.size(); ++i) {
            if (v < thresholds[i])
                return brushes[i];
        }
        return brushes.back();
    }

    member field;
    int32_t base;
    int32_t fullScale;
    const int32_t* thresholds;
    uint32_t count;
    vector<Reference<IBrush>> brushes;
};

} // namespace

IColumnData* colRatio(const member& field, uint32_t kind, int32_t base, uint32_t fullScale)
{
    return new RatioColumn(field, kind, base, fullScale);
}

IColumnData* colBar(const member& field, int32_t base, int32_t fullScale, const int32_t* thresholds,
                    const Color* colours, uint32_t count)
{
    return new HistoryBarColumn(field, base, fullScale, thresholds, colours, count);
}
