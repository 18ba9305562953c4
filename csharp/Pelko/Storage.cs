using System;
using System.IO;

namespace Pelko
{
    /// <summary>
    /// The game's saved data: files in its data folder, which stays on the
    /// player's machine between runs and is the same folder whether the game
    /// runs from <c>scripts/run</c> or from its package.
    /// </summary>
    /// <remarks>
    /// A name is a path relative to the data folder, with '/' between folders,
    /// such as "save.txt" or "saves/slot1.dat"; writing makes the folders on
    /// the way. Names follow the rules of asset names: names that are empty or
    /// absolute, hold "..", a backslash or a NUL character, or lead out of the
    /// folder through a symbolic link are refused with
    /// <see cref="ArgumentException"/>.
    ///
    /// A write is atomic: the new bytes go to a new file beside the old one,
    /// which is flushed to the disk and then renamed over it, so a save is
    /// never found torn or empty, whenever the game is killed, the power goes
    /// or the disk fills. Any thread may use <c>Storage</c>.
    /// </remarks>
    public static class Storage
    {
        /// <summary>
        /// The full path of the game's data folder:
        /// <c>$XDG_DATA_HOME/&lt;name&gt;/</c>, or <c>~/.local/share/&lt;name&gt;/</c>
        /// when <c>XDG_DATA_HOME</c> is not set to an absolute path, where
        /// &lt;name&gt; is the name of the game's folder. Made on first use.
        /// </summary>
        /// <exception cref="IOException">The folder can't be made; the message
        /// says why.</exception>
        public static string Folder
        {
            get
            {
                string folder, failure;
                if (!NativeFiles.StorageFolder(out folder, out failure))
                    throw new IOException(failure);
                return folder;
            }
        }

        /// <summary>
        /// Replaces the file <paramref name="name"/> with <paramref name="text"/>
        /// in UTF-8, atomically: afterwards the file holds either its old text
        /// or the new one whole, even when the game is killed on the way.
        /// </summary>
        /// <param name="name">The file's name in the data folder, such as
        /// "save.txt".</param>
        /// <param name="text">The text; null writes an empty file.</param>
        /// <exception cref="ArgumentNullException"><paramref name="name"/> is
        /// null.</exception>
        /// <exception cref="ArgumentException">The name is refused; the message
        /// says why.</exception>
        /// <exception cref="IOException">The file can't be written (the disk is
        /// full, say): the old file is left as it was, and the message gives
        /// the reason.</exception>
        public static void WriteText(string name, string text)
        {
            WriteBytes(name, NativeFiles.Utf8.GetBytes(text ?? ""));
        }

        /// <summary>
        /// The text of the file <paramref name="name"/>, read as UTF-8; a
        /// leading byte order mark is dropped.
        /// </summary>
        /// <param name="name">The file's name in the data folder.</param>
        /// <exception cref="ArgumentNullException"><paramref name="name"/> is
        /// null.</exception>
        /// <exception cref="ArgumentException">The name is refused.</exception>
        /// <exception cref="FileNotFoundException">There is no such file; the
        /// message names it.</exception>
        /// <exception cref="IOException">The file can't be read.</exception>
        public static string ReadText(string name)
        {
            return NativeFiles.DecodeText(ReadBytes(name));
        }

        /// <summary>
        /// Replaces the file <paramref name="name"/> with <paramref name="bytes"/>,
        /// atomically, as <see cref="WriteText"/> does.
        /// </summary>
        /// <param name="name">The file's name in the data folder, such as
        /// "saves/slot1.dat".</param>
        /// <param name="bytes">The file's new bytes.</param>
        /// <exception cref="ArgumentNullException"><paramref name="name"/> or
        /// <paramref name="bytes"/> is null.</exception>
        /// <exception cref="ArgumentException">The name is refused; the message
        /// says why.</exception>
        /// <exception cref="IOException">The file can't be written: the old file
        /// is left as it was, and the message gives the reason.</exception>
        public static void WriteBytes(string name, byte[] bytes)
        {
            NativeFiles.RequireName(name);
            if (bytes == null)
                throw new ArgumentNullException(nameof(bytes));
            string failure;
            NativeFiles.Raise(NativeFiles.WriteStorage(name, bytes, out failure), failure, name);
        }

        /// <summary>The bytes of the file <paramref name="name"/>.</summary>
        /// <param name="name">The file's name in the data folder.</param>
        /// <exception cref="ArgumentNullException"><paramref name="name"/> is
        /// null.</exception>
        /// <exception cref="ArgumentException">The name is refused.</exception>
        /// <exception cref="FileNotFoundException">There is no such file; the
        /// message names it.</exception>
        /// <exception cref="IOException">The file can't be read.</exception>
        public static byte[] ReadBytes(string name)
        {
            NativeFiles.RequireName(name);
            byte[] bytes;
            string failure;
            NativeFiles.Raise(NativeFiles.ReadStorage(name, out bytes, out failure), failure, name);
            return bytes;
        }

        /// <summary>Whether the data folder holds a file <paramref name="name"/>.</summary>
        /// <param name="name">The file's name in the data folder.</param>
        /// <exception cref="ArgumentNullException"><paramref name="name"/> is
        /// null.</exception>
        /// <exception cref="ArgumentException">The name is refused, or names a
        /// folder.</exception>
        public static bool Exists(string name)
        {
            NativeFiles.RequireName(name);
            bool found;
            string failure;
            NativeFiles.Raise(NativeFiles.StorageExists(name, out found, out failure), failure, name);
            return found;
        }

        /// <summary>
        /// Deletes the file <paramref name="name"/>; nothing happens when there
        /// is none.
        /// </summary>
        /// <param name="name">The file's name in the data folder.</param>
        /// <returns>True when a file was deleted.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="name"/> is
        /// null.</exception>
        /// <exception cref="ArgumentException">The name is refused, or names a
        /// folder.</exception>
        /// <exception cref="IOException">The file can't be deleted.</exception>
        public static bool Delete(string name)
        {
            NativeFiles.RequireName(name);
            bool deleted;
            string failure;
            NativeFiles.Raise(NativeFiles.DeleteStorage(name, out deleted, out failure), failure, name);
            return deleted;
        }
    }
}
