using System;

namespace Pelko
{
    /// <summary>
    /// A value that moves on its own from where it is to where it should be,
    /// over game time: <c>Tween.Position(transform, target, 0.5, Ease.OutQuad)</c>
    /// slides a game object there in half a second.
    /// </summary>
    /// <remarks>
    /// A tween starts from the value its target holds when it is made and
    /// moves it once per update pass, after the game objects' updates
    /// (so it has the last word on its value in a frame), from the pass
    /// after the one it was made in: each pass adds that frame's
    /// <see cref="Time.DeltaSeconds"/>, so it waits while the game is paused.
    /// In the pass its time is up it sets the end value exactly, ends and
    /// raises <see cref="Completed"/>. It stops early, without
    /// <see cref="Completed"/>, when it is cancelled or its target's game
    /// object is destroyed. Two tweens of one value both move it; the one
    /// made later sets it last. An exception from the target's setter, the
    /// action of <see cref="Value"/> or a <see cref="Completed"/> handler
    /// ends the tween and is reported as one from
    /// <see cref="Component.Update"/> is. Every member belongs to the game's
    /// main thread.
    /// </remarks>
    public sealed class Tween
    {
        const double SecondsTolerance = 1e-9;

        readonly GameObject target;
        readonly Action<float> apply;
        readonly double duration;
        readonly Ease ease;
        double elapsed;
        // The pass it was made in, which doesn't move it.
        readonly long madeInPass;

        Tween(GameObject target, double seconds, Ease ease, Action<float> apply)
        {
            if (!(seconds >= 0.0) || double.IsInfinity(seconds))
                throw new ArgumentOutOfRangeException(nameof(seconds), seconds,
                                                      "a tween lasts a finite number of seconds, 0 or more");
            if (ease < Ease.Linear || ease > Ease.OutBounce)
                throw new ArgumentOutOfRangeException(nameof(ease), ease, "no such ease");
            EngineThread.Require();
            if (target != null && target.IsDestroyed)
                target.ThrowDestroyed();
            this.target = target;
            this.apply = apply;
            duration = seconds;
            this.ease = ease;
            madeInPass = FramePass.Number;
            IsRunning = true;
            Tweens.Add(this);
        }

        /// <summary>True until the tween has completed or stopped.</summary>
        public bool IsRunning { get; private set; }

        /// <summary>
        /// Raised once, on the game's main thread, in the update pass in which
        /// the tween reaches its end value; not when it is cancelled or its
        /// target is destroyed.
        /// </summary>
        public event Action Completed;

        /// <summary>
        /// Stops the tween where it is: the value keeps what it has, and
        /// <see cref="Completed"/> is not raised. A tween that has ended
        /// already is left as it is.
        /// </summary>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public void Cancel()
        {
            EngineThread.Require();
            Stop();
        }

        /// <summary>Moves a game object's <see cref="Transform.Position"/> to
        /// <paramref name="to"/>.</summary>
        /// <param name="transform">The game object's transform.</param>
        /// <param name="to">The position it ends at.</param>
        /// <param name="seconds">How long it takes, in seconds of game time; 0
        /// sets it in the next update pass.</param>
        /// <param name="ease">How it moves; <see cref="Ease.Linear"/> by
        /// default.</param>
        /// <returns>The tween, running.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="transform"/>
        /// is null.</exception>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="seconds"/>
        /// is negative, infinite or NaN, or <paramref name="ease"/> names no
        /// ease.</exception>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static Tween Position(Transform transform, Vector2 to, double seconds, Ease ease = Ease.Linear)
        {
            if (transform == null)
                throw new ArgumentNullException(nameof(transform));
            Vector2 from = transform.Position;
            return new Tween(transform.GameObject, seconds, ease, share => transform.Position = Between(from, to, share));
        }

        /// <summary>Changes a game object's <see cref="Transform.Scale"/> to
        /// <paramref name="to"/>.</summary>
        /// <param name="transform">The game object's transform.</param>
        /// <param name="to">The scale it ends at.</param>
        /// <param name="seconds">How long it takes, as for
        /// <see cref="Position"/>.</param>
        /// <param name="ease">How it changes; <see cref="Ease.Linear"/> by
        /// default.</param>
        /// <returns>The tween, running.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="transform"/>
        /// is null.</exception>
        /// <exception cref="ArgumentOutOfRangeException">As for
        /// <see cref="Position"/>.</exception>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static Tween Scale(Transform transform, Vector2 to, double seconds, Ease ease = Ease.Linear)
        {
            if (transform == null)
                throw new ArgumentNullException(nameof(transform));
            Vector2 from = transform.Scale;
            return new Tween(transform.GameObject, seconds, ease, share => transform.Scale = Between(from, to, share));
        }

        /// <summary>Turns a game object's <see cref="Transform.RotationDegrees"/>
        /// to <paramref name="toDegrees"/>, the way the numbers go: from 0 to
        /// 720 it turns twice counter-clockwise, from 90 to 0 a quarter
        /// clockwise.</summary>
        /// <param name="transform">The game object's transform.</param>
        /// <param name="toDegrees">The rotation it ends at.</param>
        /// <param name="seconds">How long it takes, as for
        /// <see cref="Position"/>.</param>
        /// <param name="ease">How it turns; <see cref="Ease.Linear"/> by
        /// default.</param>
        /// <returns>The tween, running.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="transform"/>
        /// is null.</exception>
        /// <exception cref="ArgumentOutOfRangeException">As for
        /// <see cref="Position"/>.</exception>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static Tween Rotation(Transform transform, double toDegrees, double seconds, Ease ease = Ease.Linear)
        {
            if (transform == null)
                throw new ArgumentNullException(nameof(transform));
            double from = transform.RotationDegrees;
            return new Tween(transform.GameObject, seconds, ease,
                             share => transform.RotationDegrees = from + (toDegrees - from) * share);
        }

        /// <summary>Changes a sprite's <see cref="SpriteRenderer.Color"/> to
        /// <paramref name="to"/>, opacity included: to
        /// <c>Color.White.WithAlpha(0)</c> it fades out.</summary>
        /// <param name="sprite">The sprite.</param>
        /// <param name="to">The colour it ends at.</param>
        /// <param name="seconds">How long it takes, as for
        /// <see cref="Position"/>.</param>
        /// <param name="ease">How it changes; <see cref="Ease.Linear"/> by
        /// default. One that goes past its end stops at the channels' 0 and
        /// 255.</param>
        /// <returns>The tween, running.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="sprite"/>
        /// is null.</exception>
        /// <exception cref="ArgumentOutOfRangeException">As for
        /// <see cref="Position"/>.</exception>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        /// <exception cref="InvalidOperationException">The sprite is not
        /// attached to a game object, or called on a thread other than the
        /// game's main thread.</exception>
        public static Tween Color(SpriteRenderer sprite, Color to, double seconds, Ease ease = Ease.Linear)
        {
            if (sprite == null)
                throw new ArgumentNullException(nameof(sprite));
            Color from = sprite.Color;
            return new Tween(Attached(sprite), seconds, ease, share => sprite.Color = Between(from, to, share));
        }

        /// <summary>Changes a text's <see cref="TextRenderer.Color"/> to
        /// <paramref name="to"/>, as the sprite's overload does.</summary>
        /// <param name="text">The text.</param>
        /// <param name="to">The colour it ends at.</param>
        /// <param name="seconds">How long it takes, as for
        /// <see cref="Position"/>.</param>
        /// <param name="ease">How it changes; <see cref="Ease.Linear"/> by
        /// default.</param>
        /// <returns>The tween, running.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="text"/>
        /// is null.</exception>
        /// <exception cref="ArgumentOutOfRangeException">As for
        /// <see cref="Position"/>.</exception>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        /// <exception cref="InvalidOperationException">The text is not
        /// attached to a game object, or called on a thread other than the
        /// game's main thread.</exception>
        public static Tween Color(TextRenderer text, Color to, double seconds, Ease ease = Ease.Linear)
        {
            if (text == null)
                throw new ArgumentNullException(nameof(text));
            Color from = text.Color;
            return new Tween(Attached(text), seconds, ease, share => text.Color = Between(from, to, share));
        }

        /// <summary>
        /// Moves a number from <paramref name="from"/> to
        /// <paramref name="to"/> and hands each step to
        /// <paramref name="onValue"/>: for anything the other tweens don't
        /// reach, such as a volume or a score counting up. It belongs to no
        /// game object, so only <see cref="Cancel"/> stops it early.
        /// </summary>
        /// <param name="from">The value it starts at.</param>
        /// <param name="to">The value it ends at, handed over last.</param>
        /// <param name="seconds">How long it takes, as for
        /// <see cref="Position"/>.</param>
        /// <param name="onValue">Called once per update pass with the value of
        /// that pass.</param>
        /// <param name="ease">How it moves; <see cref="Ease.Linear"/> by
        /// default.</param>
        /// <returns>The tween, running.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="onValue"/>
        /// is null.</exception>
        /// <exception cref="ArgumentOutOfRangeException">As for
        /// <see cref="Position"/>.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static Tween Value(float from, float to, double seconds, Action<float> onValue, Ease ease = Ease.Linear)
        {
            if (onValue == null)
                throw new ArgumentNullException(nameof(onValue));
            return new Tween(null, seconds, ease, share => onValue(from + (to - from) * share));
        }

        /// <summary>
        /// The share of the way an ease has gone at a share of its time, by
        /// the usual formulas: 0 at 0 and 1 at 1 for every ease, in between
        /// above 1 for <see cref="Ease.OutBack"/>.
        /// </summary>
        /// <param name="ease">The ease.</param>
        /// <param name="t">The share of the time, from 0 to 1; taken as 0
        /// below and 1 above.</param>
        /// <returns>The share of the way.</returns>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="ease"/>
        /// names no ease.</exception>
        public static float Evaluate(Ease ease, float t)
        {
            if (!(t > 0.0f))
                t = 0.0f;
            else if (t > 1.0f)
                t = 1.0f;
            switch (ease)
            {
                case Ease.Linear:
                    return t;
                case Ease.InQuad:
                    return t * t;
                case Ease.OutQuad:
                    return 1.0f - (1.0f - t) * (1.0f - t);
                case Ease.InOutQuad:
                    return t < 0.5f ? 2.0f * t * t : 1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f) / 2.0f;
                case Ease.OutBack:
                {
                    const float overshoot = 1.70158f;
                    float u = t - 1.0f;
                    return 1.0f + (overshoot + 1.0f) * u * u * u + overshoot * u * u;
                }
                case Ease.OutBounce:
                    return OutBounce(t);
                default:
                    throw new ArgumentOutOfRangeException(nameof(ease), ease, "no such ease");
            }
        }

        static float OutBounce(float t)
        {
            const float height = 7.5625f;
            const float width = 2.75f;
            if (t < 1.0f / width)
                return height * t * t;
            if (t < 2.0f / width)
            {
                t -= 1.5f / width;
                return height * t * t + 0.75f;
            }
            if (t < 2.5f / width)
            {
                t -= 2.25f / width;
                return height * t * t + 0.9375f;
            }
            t -= 2.625f / width;
            return height * t * t + 0.984375f;
        }

        // One pass's step; false once it has ended.
        internal void Advance(double deltaSeconds)
        {
            if (madeInPass == FramePass.Number)
                return;
            if (target != null && target.IsDestroyed)
            {
                Stop();
                return;
            }
            elapsed += deltaSeconds;
            bool last = elapsed >= duration - SecondsTolerance;
            if (last)
                Stop();
            apply(last ? 1.0f : Evaluate(ease, (float)(elapsed / duration)));
            if (last)
                Completed?.Invoke();
        }

        void Stop()
        {
            if (!IsRunning)
                return;
            IsRunning = false;
            Tweens.Stopped();
        }

        static GameObject Attached(Component component)
        {
            if (component.GameObject == null)
                throw new InvalidOperationException("the component is not attached to a game object");
            return component.GameObject;
        }

        static Vector2 Between(Vector2 from, Vector2 to, float share) =>
            new Vector2(from.X + (to.X - from.X) * share, from.Y + (to.Y - from.Y) * share);

        static Color Between(Color from, Color to, float share) =>
            new Color(Channel(from.R, to.R, share), Channel(from.G, to.G, share), Channel(from.B, to.B, share),
                      Channel(from.A, to.A, share));

        static byte Channel(byte from, byte to, float share)
        {
            float value = from + (to - from) * share;
            if (value <= 0.0f)
                return 0;
            if (value >= 255.0f)
                return 255;
            return (byte)Math.Round(value);
        }
    }
}
