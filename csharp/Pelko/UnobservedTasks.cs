using System.Threading.Tasks;

namespace Pelko
{
    // A task whose exception nobody looked at: the runtime finds it when it
    // collects the task, on its finalizer thread, and would say nothing of
    // it. The game's log gets a line instead.
    internal static class UnobservedTasks
    {
        static bool watching;

        // Once is enough; the engine's thread calls it.
        internal static void Watch()
        {
            if (watching)
                return;
            watching = true;
            TaskScheduler.UnobservedTaskException += (sender, unobserved) =>
            {
                unobserved.SetObserved();
                Log.Error("unobserved task exception: " + unobserved.Exception);
            };
        }
    }
}
