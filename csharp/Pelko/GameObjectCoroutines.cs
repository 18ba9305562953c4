namespace Pelko
{
    // The update pass's part in coroutines: a game object with one running
    // takes the pass's general way, which runs them after each component's
    // Update, and counts as one with something to call.
    public sealed partial class GameObject
    {
        int runningCoroutines;

        internal void CoroutineStarted()
        {
            runningCoroutines++;
            pendingCalls++;
            int slot = (int)Index;
            if (slot < listedEnd && bySlot[slot] == this)
                soleBySlot[slot] = null;
        }

        internal void CoroutineEnded()
        {
            runningCoroutines--;
            pendingCalls--;
        }

        // As the object leaves the game.
        void EndCoroutines()
        {
            if (runningCoroutines == 0)
                return;
            foreach (Component component in components)
                component.EndCoroutines();
        }
    }
}
