/*
 * Finds the class a game starts with by walking the type table of its assembly. Marked classes are
 * all collected before any is judged, so that an ambiguous game can be reported with every
 * candidate's name. A single candidate must also derive from Component before its full name is
 * returned.
 */
#include "engine/GameEntry.h"

#include <mono/metadata/class.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/reflection.h>
#include <mono/metadata/tokentype.h>

#include <vector>

#include "common/UsefulException.h"
#include "common/pelko_format.h"

namespace pelko {

namespace {

// "Namespace.Outer+Inner", the form a component is asked for by name.
std::string fullNameOf(MonoClass* type) {
    std::string name = mono_class_get_name(type);
    // Walks outwards through the enclosing classes, putting each name in front: Inner in Outer in
    // namespace Game becomes "Outer+Inner", then "Game.Outer+Inner".
    MonoClass* outermost = type;
    for (MonoClass* outer = mono_class_get_nesting_type(type); outer != nullptr;
         outer = mono_class_get_nesting_type(outer)) {
        name = std::string(mono_class_get_name(outer)) + "+" + name;
        outermost = outer;
    }
    // Metadata gives a nested class no namespace of its own, so the outermost class is asked.
    const std::string name_space = mono_class_get_namespace(outermost);
    return name_space.empty() ? name : name_space + "." + name;
}

bool isMarked(MonoClass* type, MonoClass* attribute) {
    MonoCustomAttrInfo* attributes = mono_custom_attrs_from_class(type);
    // Null here means the class carries no attributes, and there is nothing to free.
    if (attributes == nullptr) return false;
    const bool marked = mono_custom_attrs_has_attr(attributes, attribute) != 0;
    mono_custom_attrs_free(attributes);
    return marked;
}

}  // namespace

std::string findGameEntry(const Mono::Assembly& game, const Mono::Assembly& api) {
    MonoClass* const attribute = api.getClass("Pelko", "GameEntryAttribute");
    MonoClass* const component = api.getClass("Pelko", "Component");

    std::vector<MonoClass*> marked;
    const MonoTableInfo* types = mono_image_get_table_info(game.image, MONO_TABLE_TYPEDEF);
    const int rows = mono_table_info_get_rows(types);
    // Row 1 is the assembly's <Module>, never a class of the game.
    for (int row = 2; row <= rows; ++row) {
        // A type token is the table's tag combined with the row number, which counts from 1: row 2
        // gives 0x02000002. A class the runtime can't load comes back null and is passed over.
        MonoClass* type = mono_class_get(game.image, MONO_TOKEN_TYPE_DEF | static_cast<uint32_t>(row));
        if (type != nullptr && isMarked(type, attribute)) marked.push_back(type);
    }

    if (marked.empty()) {
        if (mono_class_from_name(game.image, "Pelko", "ExampleComponent") != nullptr) return "Pelko.ExampleComponent";
        PELKO_THROW(UsefulException_,
                    "no game entry: no class is marked [Pelko.GameEntry] and there is no Pelko.ExampleComponent");
    }
    if (marked.size() > 1) {
        std::string names;
        for (MonoClass* type : marked) names += (names.empty() ? "'" : ", '") + fullNameOf(type) + "'";
        PELKO_THROW(UsefulException_,
                    _pelko_format("more than one game entry: %s are marked [Pelko.GameEntry]", 1, names.c_str()));
    }
    const std::string entry = fullNameOf(marked.front());
    // The runtime counts a class as a subclass of itself, so Component needs its own test. The
    // false leaves interfaces out of the check.
    if (marked.front() == component || !mono_class_is_subclass_of(marked.front(), component, false))
        PELKO_THROW(UsefulException_,
                    _pelko_format("'%s' is marked [Pelko.GameEntry] but is no Pelko.Component", 1, entry.c_str()));
    return entry;
}

}  // namespace pelko
