#pragma once

#include <exception>
#include <string>

// The engine's one exception type: the message plus the place it was thrown
// from, composed once into the text that what() returns.
class UsefulException_ : public std::exception {
public:
    UsefulException_(const std::string& message, const std::string& file, const std::string& function,
                     int line);
    ~UsefulException_() override = default;

    const char* what() const noexcept override;

    const std::string message;
    const std::string file;
    const std::string function;
    const int line;
    const std::string full_text;
};

// Throws `Type` with the given constructor arguments followed by the throw
// site. Paths are relative to the project root (the build maps the prefix).
//   PELKO_THROW(UsefulException_, "loop is running already");
//   PELKO_THROW(pelko::gui::SDLException_);
#define PELKO_THROW(Type, ...) throw Type(__VA_ARGS__ __VA_OPT__(, ) __FILE__, __func__, __LINE__)
