/*
 * Defines two constant name tables for band codes 0 to 8 that differ in code 3 alone; a null name
 * ends each, as 0 is a code.
 */
#include "plugins/wavor2/band_names.h"

WAVOR2_BEGIN

const MapEntry PLAIN_BAND_NAMES[] = {
    {0, "2.4GHz-B"},   {1, "5GHz"},      {2, "5GHz-turbo"}, {3, "2.4GHz-G"},  {4, "2.4GHz-G-turbo"},
    {5, "5GHz-10MHz"}, {6, "5GHz-5MHz"}, {7, "2GHz-10MHz"}, {8, "2GHz-5MHz"}, {0, nullptr},
};

const MapEntry TABLE_BAND_NAMES[] = {
    {0, "2.4GHz-B"},   {1, "5GHz"},      {2, "5GHz-turbo"}, {3, "2.4GHz-B/G"}, {4, "2.4GHz-G-turbo"},
    {5, "5GHz-10MHz"}, {6, "5GHz-5MHz"}, {7, "2GHz-10MHz"}, {8, "2GHz-5MHz"},  {0, nullptr},
};

WAVOR2_END
