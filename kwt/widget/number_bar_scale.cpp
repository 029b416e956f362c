/*
 * Turns a value into a colour band, a brush index and a column height, clamping where counts or
 * the maximum fall short.
 */
#include "kwt/widget/number_bar_scale.h"

uint32_t numberBarBand(int32_t sum, const vector<uint32_t>& thresholds)
{
    for (uint32_t j = 0; j < thresholds.size(); ++j)
        if ((int64_t)sum < (int64_t)(int32_t)thresholds[j])
            return j;
    return thresholds.size();
}

uint32_t numberBarBrush(uint32_t band, uint32_t brushes)
{
    if (brushes == 0)
        return 0;
    return band < brushes ? band : brushes - 1;
}

int numberBarColumn(int32_t sum, int32_t maximum, int height)
{
    int64_t column;
    if (maximum <= 0) {
        // Nothing can exceed a maximum of 0: a positive value fills the bar.
        column = sum > 0 ? height : 0;
    } else {
        // Clamping to 0..maximum first keeps the column within the bar: sum 30 of maximum 40 at
        // height 20 gives 30 * 20 / 40 = 15.
        int64_t v = sum < maximum ? sum : maximum;
        v = v > 0 ? v : 0;
        column = v * height / maximum;
    }
    return column > 1 ? (int)column : 1;
}
