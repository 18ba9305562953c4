namespace Pelko
{
    // The values are SDL's scancodes, which the engine reads the keyboard by.
    /// <summary>
    /// A key of the keyboard, named by its place on a US keyboard whatever
    /// the layout in use.
    /// </summary>
    /// <remarks>
    /// <see cref="W"/>, <see cref="A"/>, <see cref="S"/> and <see cref="D"/>
    /// stay where they are on every layout. Read with
    /// <see cref="Input.IsKeyDown"/>, <see cref="Input.WasKeyPressed"/> and
    /// <see cref="Input.WasKeyReleased"/>.
    /// pelko itself answers F1, F2, F5, F6 and F7; the game sees those keys
    /// too.
    /// </remarks>
    public enum Key
    {
        /// <summary>The letter A.</summary>
        A = 4,
        /// <summary>The letter B.</summary>
        B = 5,
        /// <summary>The letter C.</summary>
        C = 6,
        /// <summary>The letter D.</summary>
        D = 7,
        /// <summary>The letter E.</summary>
        E = 8,
        /// <summary>The letter F.</summary>
        F = 9,
        /// <summary>The letter G.</summary>
        G = 10,
        /// <summary>The letter H.</summary>
        H = 11,
        /// <summary>The letter I.</summary>
        I = 12,
        /// <summary>The letter J.</summary>
        J = 13,
        /// <summary>The letter K.</summary>
        K = 14,
        /// <summary>The letter L.</summary>
        L = 15,
        /// <summary>The letter M.</summary>
        M = 16,
        /// <summary>The letter N.</summary>
        N = 17,
        /// <summary>The letter O.</summary>
        O = 18,
        /// <summary>The letter P.</summary>
        P = 19,
        /// <summary>The letter Q.</summary>
        Q = 20,
        /// <summary>The letter R.</summary>
        R = 21,
        /// <summary>The letter S.</summary>
        S = 22,
        /// <summary>The letter T.</summary>
        T = 23,
        /// <summary>The letter U.</summary>
        U = 24,
        /// <summary>The letter V.</summary>
        V = 25,
        /// <summary>The letter W.</summary>
        W = 26,
        /// <summary>The letter X.</summary>
        X = 27,
        /// <summary>The letter Y.</summary>
        Y = 28,
        /// <summary>The letter Z.</summary>
        Z = 29,
        /// <summary>1 of the row above the letters (not the keypad).</summary>
        Num1 = 30,
        /// <summary>2 of the row above the letters (not the keypad).</summary>
        Num2 = 31,
        /// <summary>3 of the row above the letters (not the keypad).</summary>
        Num3 = 32,
        /// <summary>4 of the row above the letters (not the keypad).</summary>
        Num4 = 33,
        /// <summary>5 of the row above the letters (not the keypad).</summary>
        Num5 = 34,
        /// <summary>6 of the row above the letters (not the keypad).</summary>
        Num6 = 35,
        /// <summary>7 of the row above the letters (not the keypad).</summary>
        Num7 = 36,
        /// <summary>8 of the row above the letters (not the keypad).</summary>
        Num8 = 37,
        /// <summary>9 of the row above the letters (not the keypad).</summary>
        Num9 = 38,
        /// <summary>0 of the row above the letters (not the keypad).</summary>
        Num0 = 39,
        /// <summary>Return (Enter) of the main keyboard.</summary>
        Return = 40,
        /// <summary>Escape.</summary>
        Escape = 41,
        /// <summary>Backspace.</summary>
        Backspace = 42,
        /// <summary>Tab.</summary>
        Tab = 43,
        /// <summary>The space bar.</summary>
        Space = 44,
        /// <summary>- and _, right of 0.</summary>
        Minus = 45,
        /// <summary>= and +, right of -.</summary>
        Equals = 46,
        /// <summary>[ and {.</summary>
        LeftBracket = 47,
        /// <summary>] and }.</summary>
        RightBracket = 48,
        /// <summary>\ and |, above Return on a US keyboard.</summary>
        Backslash = 49,
        /// <summary>; and :.</summary>
        Semicolon = 51,
        /// <summary>' and ".</summary>
        Apostrophe = 52,
        /// <summary>` and ~, left of 1.</summary>
        Grave = 53,
        /// <summary>, and &lt;.</summary>
        Comma = 54,
        /// <summary>. and &gt;.</summary>
        Period = 55,
        /// <summary>/ and ?.</summary>
        Slash = 56,
        /// <summary>Caps Lock.</summary>
        CapsLock = 57,
        /// <summary>The function key F1. pelko shows and hides its debug UI with it on a game's screen.</summary>
        F1 = 58,
        /// <summary>The function key F2. pelko opens and closes its "Scene" window with it.</summary>
        F2 = 59,
        /// <summary>The function key F3.</summary>
        F3 = 60,
        /// <summary>The function key F4.</summary>
        F4 = 61,
        /// <summary>The function key F5. pelko reloads the game's code with it.</summary>
        F5 = 62,
        /// <summary>The function key F6. pelko pauses and resumes the game with it.</summary>
        F6 = 63,
        /// <summary>The function key F7. pelko steps the paused game by one frame with it.</summary>
        F7 = 64,
        /// <summary>The function key F8.</summary>
        F8 = 65,
        /// <summary>The function key F9.</summary>
        F9 = 66,
        /// <summary>The function key F10.</summary>
        F10 = 67,
        /// <summary>The function key F11.</summary>
        F11 = 68,
        /// <summary>The function key F12.</summary>
        F12 = 69,
        /// <summary>Print Screen.</summary>
        PrintScreen = 70,
        /// <summary>Scroll Lock.</summary>
        ScrollLock = 71,
        /// <summary>Pause (Break).</summary>
        Pause = 72,
        /// <summary>Insert.</summary>
        Insert = 73,
        /// <summary>Home.</summary>
        Home = 74,
        /// <summary>Page Up.</summary>
        PageUp = 75,
        /// <summary>Delete (forward delete, not Backspace).</summary>
        Delete = 76,
        /// <summary>End.</summary>
        End = 77,
        /// <summary>Page Down.</summary>
        PageDown = 78,
        /// <summary>The right arrow.</summary>
        Right = 79,
        /// <summary>The left arrow.</summary>
        Left = 80,
        /// <summary>The down arrow.</summary>
        Down = 81,
        /// <summary>The up arrow.</summary>
        Up = 82,
        /// <summary>Num Lock of the keypad.</summary>
        NumLock = 83,
        /// <summary>/ of the keypad.</summary>
        KeypadDivide = 84,
        /// <summary>* of the keypad.</summary>
        KeypadMultiply = 85,
        /// <summary>- of the keypad.</summary>
        KeypadMinus = 86,
        /// <summary>+ of the keypad.</summary>
        KeypadPlus = 87,
        /// <summary>Enter of the keypad.</summary>
        KeypadEnter = 88,
        /// <summary>1 (End) of the keypad.</summary>
        Keypad1 = 89,
        /// <summary>2 (down) of the keypad.</summary>
        Keypad2 = 90,
        /// <summary>3 (Page Down) of the keypad.</summary>
        Keypad3 = 91,
        /// <summary>4 (left) of the keypad.</summary>
        Keypad4 = 92,
        /// <summary>5 of the keypad.</summary>
        Keypad5 = 93,
        /// <summary>6 (right) of the keypad.</summary>
        Keypad6 = 94,
        /// <summary>7 (Home) of the keypad.</summary>
        Keypad7 = 95,
        /// <summary>8 (up) of the keypad.</summary>
        Keypad8 = 96,
        /// <summary>9 (Page Up) of the keypad.</summary>
        Keypad9 = 97,
        /// <summary>0 (Insert) of the keypad.</summary>
        Keypad0 = 98,
        /// <summary>. (Delete) of the keypad.</summary>
        KeypadPeriod = 99,
        /// <summary>The key between left Shift and Z on keyboards that have
        /// one (\ and | on many European layouts).</summary>
        NonUsBackslash = 100,
        /// <summary>The menu (application) key, left of right Control.</summary>
        Menu = 101,
        /// <summary>The left Control.</summary>
        LeftControl = 224,
        /// <summary>The left Shift.</summary>
        LeftShift = 225,
        /// <summary>The left Alt.</summary>
        LeftAlt = 226,
        /// <summary>The left Windows, Command or Super key.</summary>
        LeftSuper = 227,
        /// <summary>The right Control.</summary>
        RightControl = 228,
        /// <summary>The right Shift.</summary>
        RightShift = 229,
        /// <summary>The right Alt (AltGr on some layouts).</summary>
        RightAlt = 230,
        /// <summary>The right Windows, Command or Super key.</summary>
        RightSuper = 231,
    }
}
