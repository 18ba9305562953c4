#pragma once

// Shared by the tests that use the engine's own embedded table.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "resources/EmbeddedResource.h"
#include "resources/resources.h"

namespace pelko::test {

// The registry is filled once per process; this runs init on first use and
// keeps what it printed.
inline const std::string& initRegistryOnce() {
    static const std::string log = [] {
        ::testing::internal::CaptureStdout();
        resources::init();
        return ::testing::internal::GetCapturedStdout();
    }();
    return log;
}

inline std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << "can't open " << path;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline const EmbeddedResource* tableEntry(const std::string& name) {
    for (int32_t i = 0; i < EmbeddedResource_table_count; ++i) {
        if (name == EmbeddedResource_table[i].name) return &EmbeddedResource_table[i];
    }
    return nullptr;
}

// The message line of a UsefulException_ text (what() adds the throw site).
inline std::string messageOf(const std::exception& exception) {
    const std::string text = exception.what();
    return text.substr(0, text.find('\n'));
}

}  // namespace pelko::test
