namespace Pelko
{
    // The running game as a whole.
    public static class Application
    {
        // Ends the game as closing its window does: the frame in progress
        // is finished, then the window closes and pelko ends with status 0.
        // Called before the window opens, the window opens and closes again
        // at once.
        public static void Quit() => Native.Quit();
    }
}
