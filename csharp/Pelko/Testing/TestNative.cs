using System.Runtime.CompilerServices;

namespace Pelko.Testing
{
    // The test runner's native functions, registered only when pelko runs a
    // game's tests; outside a test run none of them is called.
    internal static class TestNative
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool IsUnderTest();

        // One whole frame at the test step; null, or the failure the frame
        // ended in, as "ERROR" would show it.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern string StepFrame();

        // A key (a Key's value) down, up, or down for the next frame alone.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void HoldKey(int key);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void ReleaseKey(int key);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void PressKey(int key);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void MoveMouse(float x, float y);

        // Down at (x, y) for the next frame alone.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void ClickMouse(int button, float x, float y);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void TypeText(string text);

        // A test pad's button (a GamepadButton's value): 0 up, 1 down, 2
        // down for the next frame alone.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void SetPadButton(int pad, int button, int state);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void SetPadAxis(int pad, int axis, float value);

        // Null, or why the session file couldn't be played.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern string StartReplay(string file);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool IsReplaying();

        // Null, or why the frame couldn't be saved as name.png.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern string SaveScreenshot(string name);
    }
}
