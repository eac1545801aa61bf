/*
 * Maps a country code to its name list by exact, case-sensitive comparison.
 */
#include "core/data/Country.h"

const std::vector<DataName>* Country::Find(std::string_view code) const {
    if (code == "BR") return &BR;
    if (code == "IN") return &IN;
    if (code == "US") return &US;
    if (code == "DE") return &DE;
    if (code == "IT") return &IT;
    if (code == "GB") return &GB;
    if (code == "TR") return &TR;
    if (code == "FR") return &FR;
    if (code == "ID") return &ID;
    if (code == "VN") return &VN;
    // Lower-case codes such as "br" end here too.
    return nullptr;
}
