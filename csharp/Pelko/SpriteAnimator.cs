using System;

namespace Pelko
{
    /// <summary>
    /// Plays a sprite sheet: a component beside a <see cref="SpriteRenderer"/>
    /// that shows one frame of its image after another by setting the
    /// renderer's <see cref="SpriteRenderer.Source"/>.
    /// </summary>
    /// <remarks>
    /// <see cref="SetGrid"/> cuts the image into frames of one size, numbered
    /// from 0 left to right, then top to bottom, as text is read; a part at
    /// the right or bottom edge too small for a whole frame is left out.
    /// <see cref="Play"/> shows the frames of a run at
    /// <see cref="FramesPerSecond"/>, counted in game time, so the animation
    /// stands still while the game is paused. Add the
    /// <see cref="SpriteRenderer"/> first and give it its
    /// <see cref="SpriteRenderer.Texture"/>; until the window opens (in the
    /// entry's <see cref="Component.OnAttached"/>) the image's size is not
    /// known, and the frame is shown from the first update on. Every member
    /// belongs to the game's main thread.
    /// </remarks>
    public sealed class SpriteAnimator : Component
    {
        int frameWidth;
        int frameHeight;
        float framesPerSecond = 12.0f;
        int first;
        int last;
        bool loop;
        double shownFor;
        int frame;
        // The frame the renderer shows, or -1 until it shows one.
        int shown = -1;
        SpriteRenderer renderer;

        /// <summary>
        /// How many frames are shown per second of game time while it plays;
        /// 12 until set.
        /// </summary>
        /// <exception cref="ArgumentOutOfRangeException">Set to 0 or less,
        /// infinity or NaN.</exception>
        public float FramesPerSecond
        {
            get { return framesPerSecond; }
            set
            {
                if (!(value > 0.0f) || float.IsInfinity(value))
                    throw new ArgumentOutOfRangeException(nameof(value), value, "frames per second are a finite number above 0");
                framesPerSecond = value;
            }
        }

        /// <summary>
        /// The frame shown, by its number in the grid; 0 after
        /// <see cref="SetGrid"/>. Set, it shows that frame at once, and a run
        /// that plays goes on from it.
        /// </summary>
        /// <exception cref="ArgumentOutOfRangeException">Set to a number below
        /// 0, or past the last frame of the image.</exception>
        /// <exception cref="InvalidOperationException">Set before
        /// <see cref="SetGrid"/>, or without a <see cref="SpriteRenderer"/> on
        /// the game object.</exception>
        /// <exception cref="ObjectDisposedException">Set after the game object
        /// has been destroyed.</exception>
        public int Frame
        {
            get { return frame; }
            set { Show(value, nameof(value)); }
        }

        /// <summary>True from <see cref="Play"/> until the run ends (one that
        /// doesn't loop) or <see cref="Stop"/>.</summary>
        public bool IsPlaying { get; private set; }

        /// <summary>The number of whole frames in the image, 0 while its size
        /// is not known yet (before the window opens) or before
        /// <see cref="SetGrid"/>.</summary>
        /// <exception cref="InvalidOperationException">The game object has no
        /// <see cref="SpriteRenderer"/>.</exception>
        public int FrameCount
        {
            get
            {
                int columns, rows;
                return Grid(out columns, out rows) ? columns * rows : 0;
            }
        }

        /// <summary>
        /// Raised once when a run that doesn't loop has shown its last frame
        /// for a frame's time; the last frame stays shown.
        /// </summary>
        public event Action Finished;

        /// <summary>
        /// Cuts the image into frames of <paramref name="frameWidth"/> by
        /// <paramref name="frameHeight"/> pixels, and shows frame 0.
        /// </summary>
        /// <param name="frameWidth">A frame's width in the image's
        /// pixels.</param>
        /// <param name="frameHeight">A frame's height.</param>
        /// <exception cref="ArgumentOutOfRangeException">A size below
        /// 1.</exception>
        /// <exception cref="InvalidOperationException">The game object has no
        /// <see cref="SpriteRenderer"/>.</exception>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        public void SetGrid(int frameWidth, int frameHeight)
        {
            if (frameWidth < 1)
                throw new ArgumentOutOfRangeException(nameof(frameWidth), frameWidth, "a frame is at least a pixel wide");
            if (frameHeight < 1)
                throw new ArgumentOutOfRangeException(nameof(frameHeight), frameHeight, "a frame is at least a pixel high");
            Renderer();
            this.frameWidth = frameWidth;
            this.frameHeight = frameHeight;
            shown = -1;
            frame = 0;
            IsPlaying = false;
            Apply();
        }

        /// <summary>
        /// Plays the frames from <paramref name="first"/> to
        /// <paramref name="last"/>, both included: <paramref name="first"/> is
        /// shown at once, the next one after 1 / <see cref="FramesPerSecond"/>
        /// seconds, and so on. A run that loops starts again from
        /// <paramref name="first"/> after <paramref name="last"/> until it is
        /// stopped; one that doesn't ends on <paramref name="last"/> and raises
        /// <see cref="Finished"/>. Play the run that is playing again and it
        /// starts again.
        /// </summary>
        /// <param name="first">The run's first frame.</param>
        /// <param name="last">Its last frame, <paramref name="first"/> or
        /// higher.</param>
        /// <param name="loop">Whether it loops; true by default.</param>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="first"/>
        /// is below 0, <paramref name="last"/> below <paramref name="first"/>,
        /// or (once the image's size is known) past the image's last
        /// frame.</exception>
        /// <exception cref="InvalidOperationException">Called before
        /// <see cref="SetGrid"/>, or the game object has no
        /// <see cref="SpriteRenderer"/>.</exception>
        /// <exception cref="ObjectDisposedException">The game object has been
        /// destroyed.</exception>
        public void Play(int first, int last, bool loop = true)
        {
            if (first < 0)
                throw new ArgumentOutOfRangeException(nameof(first), first, "frames are numbered from 0");
            if (last < first)
                throw new ArgumentOutOfRangeException(nameof(last), last, "the last frame comes before the first");
            RequireGrid();
            int count = FrameCount;
            if (count > 0 && last >= count)
                throw new ArgumentOutOfRangeException(nameof(last), last, "the image has " + count + " frames");
            this.first = first;
            this.last = last;
            this.loop = loop;
            IsPlaying = true;
            Show(first, nameof(first));
        }

        /// <summary>Stops playing; the frame shown stays.</summary>
        public void Stop() { IsPlaying = false; }

        void Show(int number, string parameter)
        {
            if (number < 0)
                throw new ArgumentOutOfRangeException(parameter, number, "frames are numbered from 0");
            RequireGrid();
            int count = FrameCount;
            if (count > 0 && number >= count)
                throw new ArgumentOutOfRangeException(parameter, number, "the image has " + count + " frames");
            frame = number;
            shownFor = 0.0;
            Apply();
        }

        /// <summary>Moves the run on by the frame's time. Called by the
        /// engine.</summary>
        /// <param name="deltaSeconds">Seconds since the previous updated
        /// frame.</param>
        public override void Update(double deltaSeconds)
        {
            // Nothing to move, and the frame shown already.
            if (frameWidth == 0 || (!IsPlaying && shown == frame))
                return;
            if (IsPlaying)
            {
                shownFor += deltaSeconds;
                double frameSeconds = 1.0 / framesPerSecond;
                // A thousandth of a frame's slack: frame times that add up to
                // a frame's time exactly may fall short by a rounding.
                while (IsPlaying && shownFor >= frameSeconds * 0.999)
                {
                    shownFor -= frameSeconds;
                    if (frame < last)
                        frame++;
                    else if (loop)
                        frame = first;
                    else
                    {
                        IsPlaying = false;
                        shownFor = 0.0;
                        Apply();
                        Finished?.Invoke();
                        return;
                    }
                }
            }
            Apply();
        }

        // The renderer's source at the frame, once the image's size is known.
        void Apply()
        {
            int columns, rows;
            if (!Grid(out columns, out rows) || frame == shown)
                return;
            if (frame >= columns * rows)
                throw new InvalidOperationException("frame " + frame + " is past the image's last, " + (columns * rows - 1));
            renderer.Source = new Rect(frame % columns * frameWidth, frame / columns * frameHeight, frameWidth, frameHeight);
            shown = frame;
        }

        // The grid's size in frames; false while it is not known.
        bool Grid(out int columns, out int rows)
        {
            columns = rows = 0;
            if (frameWidth == 0)
                return false;
            int width, height;
            SpriteRenderer sprite = Renderer();
            if (!Native.GetSpriteImageSize(GameObject.Index, GameObject.Id, out width, out height))
                GameObject.ThrowDestroyed();
            columns = width / frameWidth;
            rows = height / frameHeight;
            return columns > 0 && rows > 0 && sprite != null;
        }

        void RequireGrid()
        {
            if (frameWidth == 0)
                throw new InvalidOperationException("SetGrid cuts the image into frames first");
        }

        SpriteRenderer Renderer()
        {
            if (renderer == null && GameObject != null)
                renderer = GameObject.GetComponent<SpriteRenderer>();
            if (renderer == null)
                throw new InvalidOperationException("a SpriteAnimator needs a SpriteRenderer on its game object");
            return renderer;
        }
    }
}
