#pragma once

#include <mono/metadata/object.h>

#include <string>

namespace Mono {

// What can be said of a managed exception whose own description (its
// ToString or Message) failed, without running any of its code again: its
// type's full name, the message it was made with, and where it was thrown,
// one frame a line as ToString has them.
std::string describeWithoutItsCode(MonoObject* exception);

// "Namespace.Outer+Inner", or "Name" alone for the global namespace.
std::string fullTypeName(MonoObject* object);
// The message the exception was made with, as its base class holds it;
// empty when it has none.
std::string givenMessage(MonoObject* exception);

}  // namespace Mono
