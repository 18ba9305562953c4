using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace Pelko
{
    // A collider's settings as the engine reads them.
    [StructLayout(LayoutKind.Sequential)]
    internal struct ColliderSettings
    {
        internal int Kind;
        internal float Width;
        internal float Height;
        internal float Radius;
        internal float OffsetX;
        internal float OffsetY;
        internal int Trigger;
        internal float Density;
        internal float Friction;
        internal float Bounciness;
    }

    // A ray's hit as the engine reports it.
    [StructLayout(LayoutKind.Sequential)]
    internal struct NativeRayHit
    {
        internal uint Collider;
        internal Vector2 Point;
        internal Vector2 Normal;
        internal float Distance;
    }

    // A contact that began or ended, read in place from the engine's queue.
    // The normal points from collider A to B; the relative velocity is B's
    // less A's.
    [StructLayout(LayoutKind.Sequential)]
    internal struct ContactEvent
    {
        internal int Kind;
        internal uint ColliderA;
        internal uint ColliderB;
        internal Vector2 Point;
        internal Vector2 Normal;
        internal Vector2 RelativeVelocity;
    }

    [StructLayout(LayoutKind.Sequential)]
    internal unsafe struct ContactQueue
    {
        internal ContactEvent* Events;
        internal int Count;
    }

    // The physics' native functions. Those of one body take its game object's
    // slot and id and return false when the object is gone (or, for a
    // setter, when the value is one the engine refuses).
    internal static partial class Native
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool AddRigidbody(uint index, ulong id, out string failure);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool GetBodyValue(uint index, ulong id, int which, out float value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool SetBodyValue(uint index, ulong id, int which, float value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool GetBodyVelocity(uint index, ulong id, out Vector2 velocity);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool SetBodyVelocity(uint index, ulong id, float x, float y);

        // Kind 0 a force, 1 an impulse, 2 a torque (in x).
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool PushBody(uint index, ulong id, int kind, float x, float y);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool AddCollider(uint index, ulong id, ref ColliderSettings settings, out uint collider);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool GetCollider(uint index, ulong id, uint collider, out ColliderSettings settings);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool SetCollider(uint index, ulong id, uint collider, ref ColliderSettings settings);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void GetGravity(out Vector2 gravity);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool SetGravity(float x, float y);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern float GetPixelsPerMeter();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool SetPixelsPerMeter(float pixels, out string failure);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern double GetFixedDeltaSeconds();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool SetFixedDeltaSeconds(double seconds);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool GetQueriesHitTriggers();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void SetQueriesHitTriggers(bool hit);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void SetWantsFixedUpdate(bool wants);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool Raycast(float x, float y, float dx, float dy, float distance, out NativeRayHit hit);

        // Kind 0 a point, 1 a circle of radius `width`, 2 a box; the ids
        // found stay valid until the next query.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern int Overlap(int kind, float x, float y, float width, float height, out IntPtr ids);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern IntPtr GetContactQueue();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void ContactsDispatched();
    }
}
