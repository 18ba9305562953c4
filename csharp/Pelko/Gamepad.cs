using System;

namespace Pelko
{
    /// <summary>
    /// A gamepad, by its slot: any pad that SDL knows (Xbox, PlayStation,
    /// Switch Pro and most others), read as an Xbox pad.
    /// </summary>
    /// <remarks>
    /// A pad takes the lowest free slot when it is plugged in, or when the
    /// game starts for one plugged in already, and keeps it until it is
    /// unplugged: <c>Gamepad.Get(0)</c> is the first player's for as long as
    /// their pad stays connected, while others come and go. Pads can be
    /// plugged in and out while the game runs; an unplugged pad's slot reads
    /// as nothing held. Buttons go down and up as <see cref="Input"/>'s keys
    /// do, from one updated frame to the next, and pelko's UI never takes
    /// them. Every member belongs to the game's main thread.
    /// </remarks>
    public sealed class Gamepad
    {
        /// <summary>The number of slots, 8: the most pads read at
        /// once.</summary>
        public const int SlotCount = 8;

        static readonly Gamepad[] slots = new Gamepad[SlotCount];
        readonly int slot;

        Gamepad(int slot) { this.slot = slot; }

        /// <summary>The number of pads connected now.</summary>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static int Count => Native.GetGamepadCount();

        /// <summary>
        /// The pad in slot <paramref name="slot"/>, connected or not: the same
        /// object for a slot every time, which answers for whichever pad is in
        /// the slot.
        /// </summary>
        /// <param name="slot">From 0 to <see cref="SlotCount"/> - 1.</param>
        /// <returns>The slot's pad.</returns>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="slot"/>
        /// is outside 0 to 7.</exception>
        public static Gamepad Get(int slot)
        {
            if (slot < 0 || slot >= SlotCount)
                throw new ArgumentOutOfRangeException(nameof(slot), slot, "gamepads are in slots 0 to " + (SlotCount - 1));
            Gamepad pad = slots[slot];
            if (pad == null)
                slots[slot] = pad = new Gamepad(slot);
            return pad;
        }

        /// <summary>The slot's number.</summary>
        public int Slot => slot;

        /// <summary>Whether a pad is in the slot now.</summary>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public bool IsConnected => Native.IsGamepadConnected(slot);

        /// <summary>The pad's name as SDL knows it, such as "Xbox 360
        /// Controller"; empty while none is connected.</summary>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public string Name => Native.GetGamepadName(slot);

        /// <summary>Whether the button is held down in this frame.</summary>
        /// <param name="button">The button.</param>
        /// <returns>True while it is down; false without a pad, and for a
        /// value that names no button.</returns>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public bool IsButtonDown(GamepadButton button) => Native.IsGamepadButtonDown(slot, (int)button);

        /// <summary>Whether the button went down since the previous updated
        /// frame: true in one frame for each press.</summary>
        /// <param name="button">The button.</param>
        /// <returns>True in the frame after it went down.</returns>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public bool WasButtonPressed(GamepadButton button) => Native.WasGamepadButtonPressed(slot, (int)button);

        /// <summary>Whether the button went up since the previous updated
        /// frame: true in one frame for each release.</summary>
        /// <param name="button">The button.</param>
        /// <returns>True in the frame after it went up.</returns>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public bool WasButtonReleased(GamepadButton button) => Native.WasGamepadButtonReleased(slot, (int)button);

        /// <summary>
        /// Where an axis stands in this frame: a stick from -1 to 1 (up is
        /// -1, as y runs on the screen), a trigger from 0 to 1. Within the
        /// first 15 % of its travel it reads 0, so that a worn stick at rest
        /// doesn't drift; the rest of the travel is spread over 0 to 1.
        /// </summary>
        /// <param name="axis">The axis.</param>
        /// <returns>The value; 0 without a pad, and for a value that names no
        /// axis.</returns>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public float Axis(GamepadAxis axis) => Native.GetGamepadAxis(slot, (int)axis);

        /// <summary>
        /// Makes the pad rumble: its low-frequency (heavy) and high-frequency
        /// (light) motors at the strengths given, for that long. A new call
        /// replaces the one before; strengths of 0 stop it.
        /// </summary>
        /// <param name="low">The heavy motor's strength, 0 to 1 (taken as 0 or
        /// 1 beyond).</param>
        /// <param name="high">The light motor's strength, 0 to 1.</param>
        /// <param name="seconds">How long, in seconds of the wall clock (the
        /// pad doesn't know of the game's pause).</param>
        /// <returns>False when the pad can't rumble or the slot has
        /// none.</returns>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public bool Rumble(float low, float high, double seconds) => Native.RumbleGamepad(slot, low, high, seconds);
    }
}
