#pragma once
// Where a JSON reader's faults go. A loader that refuses bad data stops at the first (Add throws it); one
// that leaves out what is bad and keeps the rest gathers them all and reads the list afterwards.
#include <cstddef>
#include <vector>

#include "platform/json/DataError.h"

class JsonFaults {
public:
    enum class Mode { StopAtFirst, Gather };

    explicit JsonFaults(Mode mode) : mode_(mode) {}

    // Throws the error under StopAtFirst.
    void Add(DataError error);

    Mode mode() const { return mode_; }
    size_t count() const { return list_.size(); }
    bool empty() const { return list_.empty(); }
    const std::vector<DataError>& list() const { return list_; }
    std::vector<DataError> Take() { return std::move(list_); }

private:
    Mode mode_;
    std::vector<DataError> list_;
};
