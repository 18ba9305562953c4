using System;
using System.Runtime.CompilerServices;

namespace Pelko
{
    // The engine's functions for the game's world, its window and its
    // clock: the camera, parents and children, names, the window's
    // settings and the time scale.
    internal static partial class Native
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void GetCameraPosition(out double x, out double y);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void SetCameraPosition(double x, double y);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern double GetCameraZoom();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void SetCameraZoom(double zoom);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern double GetCameraRotation();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void SetCameraRotation(double degrees);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool GetCameraFollowsWindow();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void ResetCamera();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void ScreenToWorld(double x, double y, out double worldX, out double worldY);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void WorldToScreen(double x, double y, out double screenX, out double screenY);

        // 0 done, 1 the object is gone, 2 the parent is, 3 the parent is
        // the object or below it, 4 the parent's scale is 0 on an axis.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern int SetParent(uint index, ulong id, bool hasParent, uint parentIndex, ulong parentId);

        // `value` 0, 1, 2 sets the world position, rotation or scale, 3, 4,
        // 5 the same relative to the parent; results as SetParent's.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern int SetTransformValue(uint index, ulong id, int value, float x, float y, double degrees);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool GetLocalTransform(uint index, ulong id, out double rotationDegrees,
                                                      out Vector2 scale, out Vector2 position);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool SetObjectName(uint index, ulong id, string name);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool GetSpriteScreenSpace(uint index, ulong id, out bool screenSpace);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool SetSpriteScreenSpace(uint index, ulong id, bool screenSpace);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool SetTextScreenSpace(uint index, ulong id, bool screenSpace);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void RequestSceneRestart();

        // Colours as Color.Packed.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern uint GetClearColor();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void SetClearColor(uint rgba);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool GetFullscreen();

        // False with SDL's reason in `failure`, or without one when no
        // engine runs.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool SetFullscreen(bool fullscreen, out string failure);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void SetWindowSize(int width, int height);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool GetVSync();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool SetVSync(bool vsync, out string failure);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void SetLogicalSize(int width, int height);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern double GetTimeScale();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void SetTimeScale(double scale);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern double GetUnscaledDeltaSeconds();
    }
}
