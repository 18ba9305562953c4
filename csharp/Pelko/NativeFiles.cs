using System;
using System.IO;
using System.Runtime.CompilerServices;
using System.Text;

namespace Pelko
{
    // The engine's functions for the game's files: its saved data and its
    // data files from assets. Each hands back the kind of its failure, which
    // Raise turns into the exception a caller of the file API expects.
    internal static class NativeFiles
    {
        internal const int Done = 0;
        internal const int NameRefused = 1;
        internal const int Missing = 2;
        internal const int Failed = 3;

        // The data folder, made if it wasn't; false with the reason.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool StorageFolder(out string folder, out string failure);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern int WriteStorage(string name, byte[] bytes, out string failure);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern int ReadStorage(string name, out byte[] bytes, out string failure);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern int StorageExists(string name, out bool found, out string failure);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern int DeleteStorage(string name, out bool deleted, out string failure);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern int ReadAsset(string name, out byte[] bytes, out string failure);

        // Raises what `result` stands for; nothing when it is Done.
        internal static void Raise(int result, string failure, string name)
        {
            switch (result)
            {
                case Done:
                    return;
                case NameRefused:
                    throw new ArgumentException(failure, nameof(name));
                case Missing:
                    throw new FileNotFoundException(failure, name);
                default:
                    throw new IOException(failure);
            }
        }

        // Checks what every call is given before the engine sees it.
        internal static void RequireName(string name)
        {
            if (name == null)
                throw new ArgumentNullException(nameof(name));
        }

        // Text as File.ReadAllText reads it: UTF-8, a leading byte order mark
        // dropped, bytes that are no UTF-8 read as U+FFFD.
        internal static string DecodeText(byte[] bytes)
        {
            int start = bytes.Length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
            return Utf8.GetString(bytes, start, bytes.Length - start);
        }

        // UTF-8 without a byte order mark.
        internal static readonly UTF8Encoding Utf8 = new UTF8Encoding(false);
    }
}
