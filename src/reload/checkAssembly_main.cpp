// pelko-check-assembly FILE: loads a managed assembly in a runtime of its
// own, every type and every method body of it, and ends with status 0 when
// all of it loads. A damaged file can make the runtime abort the process
// that reads it, which is why a reload has it read here, in a process of its
// own, before pelko takes it.
#include <mono/jit/jit.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/mono-config.h>
#include <mono/metadata/tokentype.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pelko-check-assembly FILE\n");
        return 2;
    }
    const char* file = argv[1];
    // The runtime directory of the run directory it is started in, as pelko's.
    mono_set_dirs("mono-libs", "mono-libs");
    mono_set_assemblies_path("mono-libs");
    mono_config_parse("mono-libs/config.xml");
    if (mono_jit_init("PelkoCheck") == nullptr) return 2;
    MonoImageOpenStatus status = MONO_IMAGE_OK;
    MonoImage* image = mono_image_open_full(file, &status, false);
    if (image == nullptr) {
        std::fprintf(stderr, "not an assembly the runtime can open (status %d)\n", static_cast<int>(status));
        return 1;
    }
    if (mono_assembly_load_from_full(image, file, &status, false) == nullptr) {
        std::fprintf(stderr, "the runtime can't load it (status %d)\n", static_cast<int>(status));
        return 1;
    }
    // Row 1 of the type table is the module's own pseudo-type.
    const int types = mono_image_get_table_rows(image, MONO_TABLE_TYPEDEF);
    for (int row = 2; row <= types; ++row) {
        if (mono_class_get(image, MONO_TOKEN_TYPE_DEF | static_cast<uint32_t>(row)) == nullptr) {
            std::fprintf(stderr, "type %d of %d can't be loaded\n", row, types);
            return 1;
        }
    }
    const int methods = mono_image_get_table_rows(image, MONO_TABLE_METHOD);
    for (int row = 1; row <= methods; ++row) {
        MonoMethod* method = mono_get_method(image, MONO_TOKEN_METHOD_DEF | static_cast<uint32_t>(row), nullptr);
        if (method == nullptr || mono_method_signature(method) == nullptr) {
            std::fprintf(stderr, "method %d of %d can't be loaded\n", row, methods);
            return 1;
        }
        const uint32_t flags = mono_method_get_flags(method, nullptr);
        uint32_t implementation = 0;
        mono_method_get_flags(method, &implementation);
        // Abstract, extern and runtime-provided methods have no body.
        if ((flags & 0x0400) != 0 || (flags & 0x2000) != 0 || (implementation & 0x1003) != 0) continue;
        MonoMethodHeader* header = mono_method_get_header(method);
        if (header == nullptr) {
            std::fprintf(stderr, "the body of method %d of %d can't be read\n", row, methods);
            return 1;
        }
        mono_metadata_free_mh(header);
    }
    return 0;
}
