namespace Pelko
{
    /// <summary>
    /// Lines for whoever runs the game, written and flushed one at a time
    /// beside pelko's own. The one part of the game API that any thread may
    /// use: a line is written whole whichever thread writes it.
    /// </summary>
    public static class Log
    {
        /// <summary>Writes a line on standard output.</summary>
        /// <param name="message">The line, without its line break; null writes
        /// an empty line.</param>
        public static void Info(string message) => Native.WriteLine(message, false);

        /// <summary>Writes a line on standard error, where pelko writes its
        /// failure reports.</summary>
        /// <param name="message">The line, without its line break; null writes
        /// an empty line.</param>
        public static void Error(string message) => Native.WriteLine(message, true);
    }
}
