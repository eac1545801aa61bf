/*
 * Throws before storing, so under StopAtFirst the list stays empty.
 */
#include "platform/json/JsonFaults.h"

void JsonFaults::Add(DataError error) {
    if (mode_ == Mode::StopAtFirst) throw error;
    list_.push_back(std::move(error));
}
