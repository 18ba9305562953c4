namespace Pelko
{
    // A key of the keyboard, named by its place on a US keyboard whatever
    // the layout in use (W, A, S and D stay where they are on every
    // layout). The values are SDL's scancodes.
    public enum Key
    {
        A = 4, B = 5, C = 6, D = 7, E = 8, F = 9, G = 10, H = 11, I = 12, J = 13, K = 14, L = 15, M = 16,
        N = 17, O = 18, P = 19, Q = 20, R = 21, S = 22, T = 23, U = 24, V = 25, W = 26, X = 27, Y = 28, Z = 29,
        Num1 = 30, Num2 = 31, Num3 = 32, Num4 = 33, Num5 = 34, Num6 = 35, Num7 = 36, Num8 = 37, Num9 = 38,
        Num0 = 39,
        Return = 40,
        Escape = 41,
        Backspace = 42,
        Tab = 43,
        Space = 44,
        F1 = 58, F2 = 59, F3 = 60, F4 = 61, F5 = 62, F6 = 63, F7 = 64, F8 = 65, F9 = 66, F10 = 67, F11 = 68,
        F12 = 69,
        Right = 79,
        Left = 80,
        Down = 81,
        Up = 82,
        LeftControl = 224,
        LeftShift = 225,
        LeftAlt = 226,
        RightControl = 228,
        RightShift = 229,
        RightAlt = 230,
    }
}
