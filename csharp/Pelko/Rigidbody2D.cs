using System;

namespace Pelko
{
    /// <summary>
    /// Puts its game object under the physics: the body moves by gravity,
    /// velocity, forces and collisions, and its
    /// <see cref="Pelko.GameObject.Transform"/> follows.
    /// </summary>
    /// <remarks>
    /// The body's shape is that of the game object's colliders
    /// (<see cref="BoxCollider2D"/>, <see cref="CircleCollider2D"/>); its
    /// <see cref="Mass"/> comes from their <see cref="Collider2D.Density"/>.
    /// The physics steps at the fixed rate <see cref="Time.FixedDeltaSeconds"/>
    /// before the frame's <see cref="Component.Update"/>, and writes the
    /// body's place and turn into the transform, interpolated between its last
    /// two steps so that motion is smooth at any frame rate. Setting the
    /// transform's <see cref="Transform.Position"/> or
    /// <see cref="Transform.RotationDegrees"/> puts the body there. Units are
    /// the game's: pixels, seconds and degrees (counter-clockwise on screen).
    /// A game object has at most one; its properties belong to the game's
    /// main thread.
    /// </remarks>
    public sealed class Rigidbody2D : Component
    {
        // The engine's numbers for the scalar properties.
        const int AngularVelocityValue = 0;
        const int MassValue = 1;
        const int GravityScaleValue = 2;
        const int LinearDampingValue = 3;
        const int FixedRotationValue = 4;
        const int ContinuousValue = 5;
        const int BodyTypeValue = 6;

        /// <summary>
        /// How the body moves: <see cref="BodyType.Dynamic"/> (the default),
        /// <see cref="BodyType.Kinematic"/> or <see cref="BodyType.Static"/>.
        /// </summary>
        /// <exception cref="ArgumentException">Set to a value that is none of
        /// them.</exception>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public BodyType BodyType
        {
            get { return (BodyType)(int)Get(BodyTypeValue); }
            set
            {
                if (value != BodyType.Dynamic && value != BodyType.Kinematic && value != BodyType.Static)
                    throw new ArgumentException("BodyType " + (int)value + " is none of Dynamic, Kinematic and Static.", nameof(value));
                Set(BodyTypeValue, (int)value);
            }
        }

        /// <summary>
        /// The body's velocity, in pixels per second (y down); (0, 0) at first.
        /// </summary>
        /// <exception cref="ArgumentException">Set to a vector with a NaN or
        /// infinite part; the body is unchanged.</exception>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public Vector2 Velocity
        {
            get
            {
                Vector2 velocity;
                Require(Native.GetBodyVelocity(GameObject.Index, GameObject.Id, out velocity));
                return velocity;
            }
            set
            {
                PhysicsArguments.RequireFinite(value, "Velocity", nameof(value));
                Require(Native.SetBodyVelocity(GameObject.Index, GameObject.Id, value.X, value.Y));
            }
        }

        /// <summary>
        /// The body's turning speed, in degrees per second, counter-clockwise
        /// on screen as <see cref="Transform.RotationDegrees"/>; 0 at first.
        /// </summary>
        /// <exception cref="ArgumentException">Set to NaN or an infinity; the
        /// body is unchanged.</exception>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public float AngularVelocity
        {
            get { return Get(AngularVelocityValue); }
            set
            {
                PhysicsArguments.RequireFinite(value, "AngularVelocity", nameof(value));
                Set(AngularVelocityValue, value);
            }
        }

        /// <summary>
        /// The body's mass, from its colliders' area and
        /// <see cref="Collider2D.Density"/> (in square meters of
        /// <see cref="Physics2D.PixelsPerMeter"/>); 1 for a dynamic body
        /// without any, 0 for a kinematic or static one.
        /// </summary>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public float Mass => Get(MassValue);

        /// <summary>
        /// The factor on <see cref="Physics2D.Gravity"/> for this body: 0
        /// floats, -1 falls upwards; 1 at first.
        /// </summary>
        /// <exception cref="ArgumentException">Set to NaN or an infinity; the
        /// body is unchanged.</exception>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public float GravityScale
        {
            get { return Get(GravityScaleValue); }
            set
            {
                PhysicsArguments.RequireFinite(value, "GravityScale", nameof(value));
                Set(GravityScaleValue, value);
            }
        }

        /// <summary>
        /// How fast the body's velocity dies away by itself, as air would slow
        /// it: 0 (the default) keeps it.
        /// </summary>
        /// <exception cref="ArgumentException">Set to a negative value, NaN or
        /// an infinity; the body is unchanged.</exception>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public float LinearDamping
        {
            get { return Get(LinearDampingValue); }
            set
            {
                PhysicsArguments.RequireNonNegative(value, "LinearDamping", nameof(value));
                Set(LinearDampingValue, value);
            }
        }

        /// <summary>
        /// True keeps the body from turning, however it is hit; false at first.
        /// </summary>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public bool FixedRotation
        {
            get { return Get(FixedRotationValue) != 0.0f; }
            set { Set(FixedRotationValue, value ? 1.0f : 0.0f); }
        }

        /// <summary>
        /// True checks the body's whole way between two steps against other
        /// moving bodies too, so that a fast body (a bullet, a ball) passes
        /// through none; false at first. Every body is checked so against
        /// static and kinematic ones.
        /// </summary>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public bool Continuous
        {
            get { return Get(ContinuousValue) != 0.0f; }
            set { Set(ContinuousValue, value ? 1.0f : 0.0f); }
        }

        /// <summary>
        /// Pushes the body through the coming step, at its centre of mass:
        /// the velocity changes by <paramref name="force"/> / <see cref="Mass"/>
        /// per second. Call it in each <see cref="Component.FixedUpdate"/> for
        /// a lasting push.
        /// </summary>
        /// <param name="force">The force, in mass times pixels per second
        /// squared.</param>
        /// <exception cref="ArgumentException"><paramref name="force"/> has a
        /// NaN or infinite part; the body is unchanged.</exception>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public void AddForce(Vector2 force)
        {
            PhysicsArguments.RequireFinite(force, "force", nameof(force));
            Require(Native.PushBody(GameObject.Index, GameObject.Id, 0, force.X, force.Y));
        }

        /// <summary>
        /// Changes the body's velocity at once by <paramref name="impulse"/> /
        /// <see cref="Mass"/>: a kick, a jump.
        /// </summary>
        /// <param name="impulse">The impulse, in mass times pixels per
        /// second.</param>
        /// <exception cref="ArgumentException"><paramref name="impulse"/> has a
        /// NaN or infinite part; the body is unchanged.</exception>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public void AddImpulse(Vector2 impulse)
        {
            PhysicsArguments.RequireFinite(impulse, "impulse", nameof(impulse));
            Require(Native.PushBody(GameObject.Index, GameObject.Id, 1, impulse.X, impulse.Y));
        }

        /// <summary>
        /// Turns the body through the coming step, counter-clockwise on screen
        /// for a positive torque.
        /// </summary>
        /// <param name="torque">The torque, in mass times pixels squared per
        /// second squared.</param>
        /// <exception cref="ArgumentException"><paramref name="torque"/> is NaN
        /// or an infinity; the body is unchanged.</exception>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public void AddTorque(float torque)
        {
            PhysicsArguments.RequireFinite(torque, "torque", nameof(torque));
            Require(Native.PushBody(GameObject.Index, GameObject.Id, 2, torque, 0.0f));
        }

        /// <summary>
        /// Gives the game object its dynamic body, where its transform is. The
        /// engine calls it as the component is attached.
        /// </summary>
        /// <exception cref="InvalidOperationException">The game object has a
        /// Rigidbody2D already, or called on a thread other than the game's
        /// main thread.</exception>
        public override void OnAttached()
        {
            string failure;
            if (!Native.AddRigidbody(GameObject.Index, GameObject.Id, out failure))
            {
                Require(failure != null);
                throw new InvalidOperationException(failure);
            }
        }

        float Get(int which)
        {
            float value;
            Require(Native.GetBodyValue(GameObject.Index, GameObject.Id, which, out value));
            return value;
        }

        void Set(int which, float value)
        {
            Require(Native.SetBodyValue(GameObject.Index, GameObject.Id, which, value));
        }

        // A native call that found no live game object with a body: it has
        // been destroyed.
        void Require(bool gameObjectLive)
        {
            if (!gameObjectLive)
                GameObject.ThrowDestroyed();
        }
    }
}
