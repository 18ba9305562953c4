using System;

namespace Pelko
{
    /// <summary>
    /// The game's random numbers: one sequence, the same for the same
    /// <see cref="Seed"/> on every run and every machine.
    /// </summary>
    /// <remarks>
    /// The generator is PCG32 (O'Neill's permuted congruential generator,
    /// XSH RR output on 64 bits of state), seeded as its reference's
    /// <c>pcg32_srandom(seed, 54)</c>: the seed taken as a 64-bit number (a
    /// negative one sign-extended), the stream fixed at 54. Nothing of the
    /// time or of a thread enters it once seeded. A game that sets no seed
    /// gets one from the clock on its first random number, and the log says
    /// which, so that a run can be repeated. A reload of the game's code
    /// starts the sequence again. Every member belongs to the game's main
    /// thread.
    /// </remarks>
    public static class Rng
    {
        const ulong Multiplier = 6364136223846793005UL;
        const ulong Stream = 54;

        static ulong state;
        static ulong increment;
        static int seed;
        static bool seeded;

        /// <summary>
        /// The seed of the sequence. Setting it starts the sequence again from
        /// its beginning; reading it before any is set gives the one taken
        /// from the clock.
        /// </summary>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static int Seed
        {
            get
            {
                EnsureSeeded();
                return seed;
            }
            set
            {
                EngineThread.Require();
                Start(value);
            }
        }

        /// <summary>A number from 0 up to, not including, 1; any of the 2²⁴
        /// floats 0, 2⁻²⁴, 2·2⁻²⁴ … as likely as the others.</summary>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static float Value => (Next() >> 8) * (1.0f / 16777216.0f);

        /// <summary>
        /// A whole number from <paramref name="min"/> up to, not including,
        /// <paramref name="maxExclusive"/>, each as likely as the others: a
        /// die is <c>Range(1, 7)</c>, an index <c>Range(0, list.Count)</c>.
        /// </summary>
        /// <param name="min">The smallest number it gives.</param>
        /// <param name="maxExclusive">One past the largest.</param>
        /// <returns>A number in [min, maxExclusive).</returns>
        /// <exception cref="ArgumentOutOfRangeException"><paramref name="maxExclusive"/>
        /// is not above <paramref name="min"/>: there is no number to
        /// give.</exception>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static int Range(int min, int maxExclusive)
        {
            if (maxExclusive <= min)
                throw new ArgumentOutOfRangeException(nameof(maxExclusive), maxExclusive,
                                                      "the range from " + min + " up to " + maxExclusive + " is empty");
            uint bound = (uint)((long)maxExclusive - min);
            // The reference's bounded draw: rejecting the few values below
            // 2^32 mod bound leaves every remainder equally likely.
            uint threshold = (uint)(-bound) % bound;
            while (true)
            {
                uint drawn = Next();
                if (drawn >= threshold)
                    return (int)(min + (long)(drawn % bound));
            }
        }

        /// <summary>
        /// A number between <paramref name="min"/> and <paramref name="max"/>,
        /// spread evenly: <c>min + (max - min) * Value</c>. It may come out as
        /// <paramref name="max"/> itself where the float rounds to it.
        /// </summary>
        /// <param name="min">One end.</param>
        /// <param name="max">The other end; below <paramref name="min"/> is
        /// allowed, and the range then runs downwards.</param>
        /// <returns>A number in [min, max].</returns>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static float Range(float min, float max) => (float)(min + ((double)max - min) * Value);

        /// <summary>
        /// True with the probability given: <c>Chance(0.25f)</c> is true one
        /// time in four. It takes one number of the sequence whatever
        /// <paramref name="probability"/> is.
        /// </summary>
        /// <param name="probability">From 0 (never) to 1 (always); below 0 or
        /// NaN is never, above 1 always.</param>
        /// <returns>Whether it came out.</returns>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static bool Chance(float probability) => Value < probability;

        /// <summary>
        /// A point inside the circle of radius 1 around (0, 0), any as likely
        /// as any other: a random offset, times the radius wanted.
        /// </summary>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static Vector2 InsideUnitCircle
        {
            get
            {
                // Points of the square drawn until one falls inside: on
                // average 1.27 draws, and no bias toward the centre.
                while (true)
                {
                    float x = Value * 2.0f - 1.0f;
                    float y = Value * 2.0f - 1.0f;
                    if (x * x + y * y < 1.0f)
                        return new Vector2(x, y);
                }
            }
        }

        /// <summary>
        /// A point on the circle of radius 1 around (0, 0), any direction as
        /// likely as any other: a random direction of length 1.
        /// </summary>
        /// <exception cref="InvalidOperationException">Called on a thread other
        /// than the game's main thread.</exception>
        public static Vector2 OnUnitCircle
        {
            get
            {
                double angle = Value * (2.0 * Math.PI);
                return new Vector2((float)Math.Cos(angle), (float)Math.Sin(angle));
            }
        }

        // The reference's pcg32_random_r: the old state, permuted, is the
        // output.
        static uint Next()
        {
            EnsureSeeded();
            ulong old = state;
            state = old * Multiplier + increment;
            uint xorShifted = (uint)(((old >> 18) ^ old) >> 27);
            int rotation = (int)(old >> 59);
            return (xorShifted >> rotation) | (xorShifted << ((-rotation) & 31));
        }

        static void EnsureSeeded()
        {
            EngineThread.Require();
            if (seeded)
                return;
            int fromClock = unchecked((int)(DateTime.UtcNow.Ticks ^ (DateTime.UtcNow.Ticks >> 32)));
            Start(fromClock);
            Log.Info("random numbers seeded from the clock: Rng.Seed = " + fromClock + " repeats this run");
        }

        // The reference's pcg32_srandom_r(seed, Stream).
        static void Start(int newSeed)
        {
            seed = newSeed;
            seeded = true;
            state = 0;
            increment = (Stream << 1) | 1;
            Next();
            state += unchecked((ulong)(long)newSeed);
            Next();
        }
    }
}
