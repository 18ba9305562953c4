using System;
using System.Runtime.CompilerServices;

namespace Pelko
{
    // The engine's native functions, which the engine registers under these
    // names before it loads the game assembly. Each checks what it is given
    // and reports a failure by its result; the public API turns that into
    // the exception a caller can act on.
    internal static partial class Native
    {
        // The new game object, or null with the engine's reason in `failure`.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern GameObject CreateGameObject(out string failure);

        // The address of the native transform of `gameObject`, which must be
        // the object with `id` in slot `index`, and in `slotId` the address
        // of the id of whatever object holds that slot from now on; zero
        // when the slot is not this object's.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern IntPtr BindSlot(GameObject gameObject, uint index, ulong id, out IntPtr slotId);

        // False when slot `index` does not hold the live object `id`.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool DestroyGameObject(uint index, ulong id);

        // The engine's bitmap of used slots (bit `index % 64` of word
        // `index / 64`), valid while the engine runs; zero without one.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern IntPtr GetUsedSlotFlags();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool IsKeyDown(int key);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool WasKeyPressed(int key);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool WasKeyReleased(int key);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool IsMouseButtonDown(int button);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool WasMouseButtonReleased(int button);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void GetMouseWheel(out Vector2 wheel);

        // Null when nothing was typed.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern string GetTextTyped();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool WasMouseButtonPressed(int button);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void GetMousePosition(out Vector2 position);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern double GetDeltaSeconds();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern double GetTotalSeconds();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern long GetFrameCount();

        // True on the engine's thread, the game's main thread.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool IsEngineThread();

        // Returns on the engine's thread; raises InvalidOperationException
        // on any other, as every function here but IsEngineThread and
        // WriteLine does.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void RequireEngineThread();

        // A null line is an empty one. Any thread may write.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void WriteLine(string line, bool toStandardError);

        // The sprite of the live object `id` in slot `index`. Each is true
        // when done; false with the engine's reason in `failure`, or false
        // without one when the slot does not hold that object (any more).

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool AddSprite(uint index, ulong id, out string failure);

        // The name of the sprite's image, null for none.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool GetSpriteTexture(uint index, ulong id, out string name);

        // `name` null takes the texture away.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool SetSpriteTexture(uint index, ulong id, string name, out string failure);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool GetSpriteSize(uint index, ulong id, out Vector2 size);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool SetSpriteSize(uint index, ulong id, float x, float y);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool GetSpriteVisible(uint index, ulong id, out bool visible);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool SetSpriteVisible(uint index, ulong id, bool visible);

        // The window's size in the pixels the game draws in; zero without
        // an engine.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void GetScreenSize(out int width, out int height);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern string GetScreenTitle();

        // False without an engine.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool SetScreenTitle(string title);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Quit();

        // Colours as Color.Packed.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool GetSpriteColor(uint index, ulong id, out uint rgba);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool SetSpriteColor(uint index, ulong id, uint rgba);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool GetSpriteSource(uint index, ulong id, out Rect source);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool SetSpriteSource(uint index, ulong id, float x, float y, float width, float height,
                                                    out string failure);

        // The sprite image's size in pixels; 0 x 0 without a texture yet.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool GetSpriteImageSize(uint index, ulong id, out int width, out int height);

        // The text of the live object `id` in slot `index`, as for sprites.

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool AddText(uint index, ulong id, out string failure);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool SetText(uint index, ulong id, string text);

        // `font` null: the engine's UI font.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool SetTextFont(uint index, ulong id, string font, int fontSize, out string failure);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool SetTextColor(uint index, ulong id, uint rgba);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool SetTextAlignment(uint index, ulong id, int alignment);

        // Gamepads by slot; nothing connected, down or moved without an
        // engine.

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern int GetGamepadCount();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool IsGamepadConnected(int slot);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern string GetGamepadName(int slot);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool IsGamepadButtonDown(int slot, int button);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool WasGamepadButtonPressed(int slot, int button);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool WasGamepadButtonReleased(int slot, int button);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern float GetGamepadAxis(int slot, int axis);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool RumbleGamepad(int slot, float low, float high, double seconds);

        // Debug lines; false or nothing done while they are off.

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool AreGizmosEnabled();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void DrawGizmoLine(float fromX, float fromY, float toX, float toY, uint rgba);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void DrawGizmoCircle(float x, float y, float radius, uint rgba);

        // Audio and assets: true when done, false with the reason in `failure`.

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool PlaySound(string name, float volume, out string failure);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool PlayMusic(string name, bool loop, out string failure);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void StopMusic();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool SetVolume(float volume, out string failure);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern float GetVolume();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool Preload(string name, out string failure);
    }
}
