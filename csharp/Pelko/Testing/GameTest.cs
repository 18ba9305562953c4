using System;

namespace Pelko.Testing
{
    /// <summary>
    /// What a game test does to the game: steps its frames and gives it
    /// input, as a player would, then looks at it.
    /// </summary>
    /// <remarks>
    /// <para>Nothing runs between two calls of <see cref="Step"/>: a test
    /// reads and changes the scene at leisure, then steps on. Each frame is
    /// 1/60 s of game time, whatever the machine's speed, and runs whole: the
    /// input, the update pass and the drawing.</para>
    /// <para>Input given to the game is read by it as real input is: a key
    /// held with <see cref="Hold"/> is down in <see cref="Input.IsKeyDown"/>
    /// from the next frame on, and <see cref="Press"/> is a press of one
    /// frame.</para>
    /// <para>These work only in a test run by <c>scripts/test-game</c>; in a
    /// game they raise <see cref="InvalidOperationException"/>.</para>
    /// </remarks>
    public static class GameTest
    {
        /// <summary>The game time of one stepped frame: 1/60 s.</summary>
        public const double FrameSeconds = 1.0 / 60.0;

        /// <summary>The <see cref="Rng.Seed"/> of every test's scene, set
        /// before the game's entry is attached: a test sees the same random
        /// numbers on every run.</summary>
        public const int RandomSeed = 1;

        /// <summary>The gamepads a test can plug in: 0 to 3.</summary>
        public const int GamepadCount = 4;

        /// <summary>Runs whole frames of the game, one after the other.</summary>
        /// <param name="frames">How many; 0 runs none.</param>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="frames"/>
        /// is negative.</exception>
        /// <exception cref="InvalidOperationException">Not in a game
        /// test.</exception>
        /// <remarks>A frame that fails, as one would in "ERROR", ends the test
        /// with that failure.</remarks>
        public static void Step(int frames = 1)
        {
            RequireTest();
            if (frames < 0)
                throw new ArgumentOutOfRangeException(nameof(frames), frames, "A test steps 0 frames or more");
            for (int i = 0; i < frames; i++)
            {
                string failure = TestNative.StepFrame();
                if (failure != null)
                    throw new FrameFailedException(failure);
            }
        }

        /// <summary>Presses a key for the next frame: down in it, released
        /// after it, as a quick tap.</summary>
        /// <param name="key">The key.</param>
        /// <exception cref="InvalidOperationException">Not in a game
        /// test.</exception>
        public static void Press(Key key)
        {
            RequireTest();
            TestNative.PressKey((int)key);
        }

        /// <summary>Holds a key down from the next frame on, until
        /// <see cref="Release"/>.</summary>
        /// <param name="key">The key.</param>
        /// <exception cref="InvalidOperationException">Not in a game
        /// test.</exception>
        public static void Hold(Key key)
        {
            RequireTest();
            TestNative.HoldKey((int)key);
        }

        /// <summary>Lets go of a key that <see cref="Hold"/> held.</summary>
        /// <param name="key">The key.</param>
        /// <exception cref="InvalidOperationException">Not in a game
        /// test.</exception>
        public static void Release(Key key)
        {
            RequireTest();
            TestNative.ReleaseKey((int)key);
        }

        /// <summary>Moves the mouse pointer, in window pixels, as
        /// <see cref="Input.MousePosition"/> reads it.</summary>
        /// <param name="position">Where it goes.</param>
        /// <exception cref="InvalidOperationException">Not in a game
        /// test.</exception>
        public static void MoveMouse(Vector2 position)
        {
            RequireTest();
            TestNative.MoveMouse(position.X, position.Y);
        }

        /// <summary>Clicks a mouse button at a point: the pointer moves there,
        /// and the button is down in the next frame and released after
        /// it.</summary>
        /// <param name="button">0 left, 1 right, 2 middle, as
        /// <see cref="Input.IsMouseButtonDown(int)"/> numbers them.</param>
        /// <param name="position">Where, in window pixels.</param>
        /// <exception cref="ArgumentOutOfRangeException">No such
        /// button.</exception>
        /// <exception cref="InvalidOperationException">Not in a game
        /// test.</exception>
        public static void Click(int button, Vector2 position)
        {
            RequireTest();
            if (button < 0 || button > 2)
                throw new ArgumentOutOfRangeException(nameof(button), button, "Mouse buttons are 0 (left), 1 (right) and 2 (middle)");
            TestNative.ClickMouse(button, position.X, position.Y);
        }

        /// <summary>Clicks a mouse button at a point, as
        /// <see cref="Click(int, Vector2)"/> does.</summary>
        /// <param name="button">The button.</param>
        /// <param name="position">Where, in window pixels.</param>
        /// <exception cref="ArgumentOutOfRangeException">No such
        /// button.</exception>
        /// <exception cref="InvalidOperationException">Not in a game
        /// test.</exception>
        public static void Click(MouseButton button, Vector2 position) => Click((int)button, position);

        /// <summary>Types text, which the game reads in
        /// <see cref="Input.TextTyped"/> in the next frame.</summary>
        /// <param name="text">The text; any characters but NUL.</param>
        /// <exception cref="ArgumentNullException"><paramref name="text"/> is
        /// null.</exception>
        /// <exception cref="ArgumentException">It holds a NUL.</exception>
        /// <exception cref="InvalidOperationException">Not in a game
        /// test.</exception>
        public static void Type(string text)
        {
            RequireTest();
            if (text == null)
                throw new ArgumentNullException(nameof(text));
            if (text.IndexOf('\0') >= 0)
                throw new ArgumentException("Typed text can't hold a NUL character", nameof(text));
            TestNative.TypeText(text);
        }

        /// <summary>Holds a gamepad's button down from the next frame on, until
        /// <see cref="ReleaseGamepadButton"/>. The pad is plugged in at its
        /// first use, with those numbered before it, and the game sees it as
        /// <see cref="Gamepad.Get"/> of that number.</summary>
        /// <param name="button">The button.</param>
        /// <param name="pad">The pad, 0 to <see cref="GamepadCount"/> - 1.</param>
        /// <exception cref="ArgumentOutOfRangeException">No such pad.</exception>
        /// <exception cref="InvalidOperationException">Not in a game
        /// test.</exception>
        public static void HoldGamepadButton(GamepadButton button, int pad = 0) => SetPadButton(pad, button, 1);

        /// <summary>Lets go of a gamepad's button.</summary>
        /// <param name="button">The button.</param>
        /// <param name="pad">The pad, 0 to <see cref="GamepadCount"/> - 1.</param>
        /// <exception cref="ArgumentOutOfRangeException">No such pad.</exception>
        /// <exception cref="InvalidOperationException">Not in a game
        /// test.</exception>
        public static void ReleaseGamepadButton(GamepadButton button, int pad = 0) => SetPadButton(pad, button, 0);

        /// <summary>Presses a gamepad's button for the next frame: down in it,
        /// released after it.</summary>
        /// <param name="button">The button.</param>
        /// <param name="pad">The pad, 0 to <see cref="GamepadCount"/> - 1.</param>
        /// <exception cref="ArgumentOutOfRangeException">No such pad.</exception>
        /// <exception cref="InvalidOperationException">Not in a game
        /// test.</exception>
        public static void PressGamepadButton(GamepadButton button, int pad = 0) => SetPadButton(pad, button, 2);

        /// <summary>Moves a gamepad's stick or trigger, from the next frame on;
        /// the game reads it through the pad's dead zone, as a real pad's.</summary>
        /// <param name="axis">The axis.</param>
        /// <param name="value">-1 to 1 for a stick (y down, as on screen), 0
        /// to 1 for a trigger; values beyond are held at the ends.</param>
        /// <param name="pad">The pad, 0 to <see cref="GamepadCount"/> - 1.</param>
        /// <exception cref="ArgumentOutOfRangeException">No such pad, or the
        /// value is NaN.</exception>
        /// <exception cref="InvalidOperationException">Not in a game
        /// test.</exception>
        public static void SetGamepadAxis(GamepadAxis axis, float value, int pad = 0)
        {
            RequireTest();
            RequirePad(pad);
            if (float.IsNaN(value))
                throw new ArgumentOutOfRangeException(nameof(value), value, "An axis is set to a number");
            TestNative.SetPadAxis(pad, (int)axis, value);
        }

        static void SetPadButton(int pad, GamepadButton button, int state)
        {
            RequireTest();
            RequirePad(pad);
            TestNative.SetPadButton(pad, (int)button, state);
        }

        static void RequirePad(int pad)
        {
            if (pad < 0 || pad >= GamepadCount)
                throw new ArgumentOutOfRangeException(nameof(pad), pad, "A test's gamepads are 0 to " + (GamepadCount - 1));
        }

        /// <summary>Saves the frame as the game shows it now, as
        /// <c>NAME.png</c> among the test run's results.</summary>
        /// <param name="name">The file's name without <c>.png</c>: letters,
        /// digits, '-', '_' and '.'.</param>
        /// <exception cref="ArgumentException">Another name.</exception>
        /// <exception cref="System.IO.IOException">The file couldn't be
        /// written.</exception>
        /// <exception cref="InvalidOperationException">Not in a game
        /// test.</exception>
        public static void Screenshot(string name)
        {
            RequireTest();
            if (string.IsNullOrEmpty(name) || name.StartsWith(".", StringComparison.Ordinal) || !IsPlainName(name))
                throw new ArgumentException(
                    "A screenshot's name is letters, digits, '-', '_' and '.', not starting with '.': \"" + name + "\"",
                    nameof(name));
            string failure = TestNative.SaveScreenshot(name);
            if (failure != null)
                throw new System.IO.IOException(failure);
        }

        /// <summary>Plays a recorded session in the test: its frames are
        /// stepped one by one, each with its recorded frame time and input, as
        /// <c>scripts/run DIR --replay FILE</c> plays them. It returns after the
        /// last, for the test to check what the session left.</summary>
        /// <param name="file">The session file, written by <c>scripts/run DIR
        /// --record FILE</c>; a relative path is the game folder's, such as
        /// "tests/sessions/boss-fight.session".</param>
        /// <exception cref="ArgumentNullException"><paramref name="file"/> is
        /// null.</exception>
        /// <exception cref="System.IO.InvalidDataException">The file can't be
        /// read, is damaged, or is of another version.</exception>
        /// <exception cref="InvalidOperationException">Not in a game
        /// test.</exception>
        /// <remarks>A frame that fails ends the test with that failure, as in
        /// <see cref="Step"/>. Input given before the call is kept; the
        /// session's own is added to it.</remarks>
        public static void Replay(string file)
        {
            RequireTest();
            if (file == null)
                throw new ArgumentNullException(nameof(file));
            string why = TestNative.StartReplay(file);
            if (why != null)
                throw new System.IO.InvalidDataException(why);
            while (TestNative.IsReplaying())
            {
                string failure = TestNative.StepFrame();
                if (failure != null)
                    throw new FrameFailedException(failure);
            }
        }

        static bool IsPlainName(string name)
        {
            foreach (char c in name)
                if (!(c >= 'a' && c <= 'z' || c >= 'A' && c <= 'Z' || c >= '0' && c <= '9' || c == '-' || c == '_' || c == '.'))
                    return false;
            return true;
        }

        static void RequireTest()
        {
            EngineThread.Require();
            if (!TestNative.IsUnderTest())
                throw new InvalidOperationException("GameTest belongs to game tests, which scripts/test-game runs");
        }
    }

    // A frame that failed in a test: its message is the failure as "ERROR"
    // would show it, reported as it stands.
    internal sealed class FrameFailedException : Exception
    {
        internal FrameFailedException(string failure) : base(failure)
        {
        }
    }
}
