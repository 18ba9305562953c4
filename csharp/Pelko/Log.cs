namespace Pelko
{
    // Lines for whoever runs the game, written and flushed one at a time
    // beside the engine's own.
    public static class Log
    {
        // A line on standard output.
        public static void Info(string message) => Native.WriteLine(message, false);

        // A line on standard error.
        public static void Error(string message) => Native.WriteLine(message, true);
    }
}
