/*
 * Starts the one Mono runtime from a gtest global environment, keeps what the start printed, then
 * loads the fixture assembly. The accessors at the end hand out these shared objects by reference,
 * so they may be called only after SetUp has finished: until then both pointers are null.
 */
#include "MonoEnvironment.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace pelko::test {

namespace {

// Declared before the_fixtures, so at exit the assembly pointer is let go first.
std::unique_ptr<Mono::RuntimeJIT> the_runtime;
std::shared_ptr<Mono::Assembly> the_fixtures;
std::string start_output;

class MonoEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ::testing::internal::CaptureStdout();
        try {
            the_runtime = std::make_unique<Mono::RuntimeJIT>("MonoTestDomain");
        } catch (...) {
            // gtest reports the failure on standard output: give it back.
            std::fputs(::testing::internal::GetCapturedStdout().c_str(), stdout);
            throw;
        }
        start_output = ::testing::internal::GetCapturedStdout();
        the_fixtures = the_runtime->loadAssembly("MonoTestFixtures.dll");
    }
};

// gtest owns the environment it is given.
[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new MonoEnvironment);

}  // namespace

Mono::RuntimeJIT& runtime() { return *the_runtime; }
const std::string& runtimeStartOutput() { return start_output; }
Mono::Assembly& fixtures() { return *the_fixtures; }
MonoClass* fixtureClass(const std::string& name) { return the_fixtures->getClass("Fixtures", name); }

}  // namespace pelko::test
