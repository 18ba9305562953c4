using System;
using System.Globalization;

namespace Pelko
{
    // Laid out as the engine's native vector, two 32-bit floats.
    /// <summary>
    /// A point or a direction on the plane: window pixels for positions
    /// (origin at the top left, y down), plain factors for scales. A plain
    /// value that any thread may use.
    /// </summary>
    public struct Vector2 : IEquatable<Vector2>
    {
        /// <summary>Across: pixels to the right for a position, the
        /// horizontal factor for a scale.</summary>
        public float X;
        /// <summary>Down: pixels downwards for a position, the vertical factor
        /// for a scale.</summary>
        public float Y;

        /// <summary>A vector of the given parts.</summary>
        /// <param name="x">Across.</param>
        /// <param name="y">Down.</param>
        public Vector2(float x, float y)
        {
            X = x;
            Y = y;
        }

        /// <summary>(0, 0): the window's top left corner.</summary>
        public static Vector2 Zero => new Vector2(0.0f, 0.0f);

        /// <summary>(1, 1): the scale that draws at the size set.</summary>
        public static Vector2 One => new Vector2(1.0f, 1.0f);

        /// <summary>(1, 0): one to the right.</summary>
        public static Vector2 Right => new Vector2(1.0f, 0.0f);

        /// <summary>(-1, 0): one to the left.</summary>
        public static Vector2 Left => new Vector2(-1.0f, 0.0f);

        /// <summary>(0, -1): one up the screen, as y grows downwards.</summary>
        public static Vector2 Up => new Vector2(0.0f, -1.0f);

        /// <summary>(0, 1): one down the screen.</summary>
        public static Vector2 Down => new Vector2(0.0f, 1.0f);

        // Lengths are taken in double: a float square overflows from about
        // 1.8e19 on, long before the length itself does.
        /// <summary>The vector's length, √(X² + Y²): a distance, in pixels
        /// for positions. Right for parts of any size, up to lengths
        /// beyond float's range, which are infinite.</summary>
        public float Length => (float)Math.Sqrt((double)X * X + (double)Y * Y);

        /// <summary>The square of <see cref="Length"/>, X² + Y²: cheaper, and
        /// enough to compare distances.</summary>
        public float LengthSquared => X * X + Y * Y;

        /// <summary>The vector scaled to length 1, pointing the same way. The
        /// zero vector stays zero, and so does a vector with a NaN part.</summary>
        public Vector2 Normalized
        {
            get
            {
                double length = Math.Sqrt((double)X * X + (double)Y * Y);
                if (!(length > 0.0) || double.IsInfinity(length))
                    return NormalizedBeyondFloat(length);
                return new Vector2((float)(X / length), (float)(Y / length));
            }
        }

        // An infinite part points along its axis; NaN and zero have no way.
        Vector2 NormalizedBeyondFloat(double length)
        {
            if (!double.IsInfinity(length))
                return Zero;
            float x = float.IsInfinity(X) ? Math.Sign(X) : 0.0f;
            float y = float.IsInfinity(Y) ? Math.Sign(Y) : 0.0f;
            return new Vector2(x, y).Normalized;
        }

        /// <summary>Scales this vector to length 1 in place, as
        /// <see cref="Normalized"/> does; zero stays zero.</summary>
        public void Normalize() => this = Normalized;

        /// <summary>The vector turned a quarter counter-clockwise on screen:
        /// (Y, -X). It has the same length; <see cref="Right"/> gives
        /// <see cref="Up"/>.</summary>
        public Vector2 Perpendicular => new Vector2(Y, -X);

        /// <summary>The vector turned by an angle, counter-clockwise on screen as
        /// <see cref="Transform.RotationDegrees"/> turns, with y downwards.</summary>
        /// <param name="degrees">The angle; negative turns clockwise.</param>
        /// <returns>The turned vector, of the same length.</returns>
        public Vector2 Rotate(double degrees)
        {
            double radians = degrees * (Math.PI / 180.0);
            double cos = Math.Cos(radians), sin = Math.Sin(radians);
            return new Vector2((float)(X * cos + Y * sin), (float)(Y * cos - X * sin));
        }

        /// <summary>The vector of length 1 at an angle from <see cref="Right"/>,
        /// counter-clockwise on screen: 0 gives (1, 0), 90 gives (0, -1),
        /// which is up.</summary>
        /// <param name="degrees">The angle.</param>
        /// <returns>(cos, -sin) of the angle.</returns>
        public static Vector2 FromAngle(double degrees) => Right.Rotate(degrees);

        /// <summary>The dot product, a.X * b.X + a.Y * b.Y: positive when the
        /// two point the same way, 0 when they are square to each other.</summary>
        /// <param name="a">One vector.</param>
        /// <param name="b">The other.</param>
        /// <returns>The dot product.</returns>
        public static float Dot(Vector2 a, Vector2 b) => a.X * b.X + a.Y * b.Y;

        /// <summary>The distance between two points.</summary>
        /// <param name="a">One point.</param>
        /// <param name="b">The other.</param>
        /// <returns>The length of a - b.</returns>
        public static float Distance(Vector2 a, Vector2 b) => (a - b).Length;

        /// <summary>The point a share <paramref name="t"/> of the way from
        /// <paramref name="a"/> to <paramref name="b"/>; t is clamped to 0 to 1,
        /// so the result stays between them.</summary>
        /// <param name="a">Where t = 0 is.</param>
        /// <param name="b">Where t = 1 is.</param>
        /// <param name="t">The share of the way, 0 to 1.</param>
        /// <returns>a + (b - a) * t.</returns>
        public static Vector2 Lerp(Vector2 a, Vector2 b, float t)
        {
            return new Vector2(Mathf.Lerp(a.X, b.X, t), Mathf.Lerp(a.Y, b.Y, t));
        }

        /// <summary>A step from <paramref name="current"/> towards
        /// <paramref name="target"/> of at most <paramref name="maxDistance"/>,
        /// never past it: call it each frame with speed * DeltaTime to move at a
        /// steady speed.</summary>
        /// <param name="current">Where the step starts.</param>
        /// <param name="target">Where it goes.</param>
        /// <param name="maxDistance">The longest step; a negative one moves
        /// away.</param>
        /// <returns>The point reached: the target itself when it is within
        /// reach.</returns>
        public static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistance)
        {
            Vector2 way = target - current;
            float distance = way.Length;
            if (distance <= maxDistance || distance == 0.0f)
                return target;
            return current + way / distance * maxDistance;
        }

        /// <summary>The angle between two directions, in degrees, 0 to 180,
        /// whichever way round; 0 when either is zero.</summary>
        /// <param name="from">One direction.</param>
        /// <param name="to">The other.</param>
        /// <returns>The unsigned angle in degrees.</returns>
        public static float Angle(Vector2 from, Vector2 to)
        {
            Vector2 a = from.Normalized, b = to.Normalized;
            if (a == Zero || b == Zero)
                return 0.0f;
            // atan2 of cross and dot stays exact for nearly parallel vectors,
            // where acos of the dot loses its digits.
            double cross = (double)a.X * b.Y - (double)a.Y * b.X;
            double dot = (double)a.X * b.X + (double)a.Y * b.Y;
            return (float)(Math.Abs(Math.Atan2(cross, dot)) * (180.0 / Math.PI));
        }

        /// <summary>The sum of two vectors, part by part.</summary>
        /// <param name="a">One vector.</param>
        /// <param name="b">The other.</param>
        /// <returns>(a.X + b.X, a.Y + b.Y).</returns>
        public static Vector2 operator +(Vector2 a, Vector2 b) => new Vector2(a.X + b.X, a.Y + b.Y);

        /// <summary>The difference of two vectors, part by part: for two
        /// positions, the way from <paramref name="b"/> to
        /// <paramref name="a"/>.</summary>
        /// <param name="a">The vector subtracted from.</param>
        /// <param name="b">The vector subtracted.</param>
        /// <returns>(a.X - b.X, a.Y - b.Y).</returns>
        public static Vector2 operator -(Vector2 a, Vector2 b) => new Vector2(a.X - b.X, a.Y - b.Y);

        /// <summary>The vector pointing the other way.</summary>
        /// <param name="v">The vector.</param>
        /// <returns>(-v.X, -v.Y).</returns>
        public static Vector2 operator -(Vector2 v) => new Vector2(-v.X, -v.Y);

        /// <summary>The vector scaled by a factor.</summary>
        /// <param name="v">The vector.</param>
        /// <param name="factor">The factor.</param>
        /// <returns>(v.X * factor, v.Y * factor).</returns>
        public static Vector2 operator *(Vector2 v, float factor) => new Vector2(v.X * factor, v.Y * factor);

        /// <summary>The vector scaled by a factor.</summary>
        /// <param name="factor">The factor.</param>
        /// <param name="v">The vector.</param>
        /// <returns>(v.X * factor, v.Y * factor).</returns>
        public static Vector2 operator *(float factor, Vector2 v) => new Vector2(v.X * factor, v.Y * factor);

        /// <summary>The vector divided by a number.</summary>
        /// <param name="v">The vector.</param>
        /// <param name="divisor">The number; 0 gives infinities (or NaN),
        /// as float division does.</param>
        /// <returns>(v.X / divisor, v.Y / divisor).</returns>
        public static Vector2 operator /(Vector2 v, float divisor) => new Vector2(v.X / divisor, v.Y / divisor);

        // == follows Equals, so that a vector with a NaN part equals itself
        // both ways and finds itself in a dictionary.
        /// <summary>Whether two vectors are equal part by part, as
        /// <see cref="Equals(Vector2)"/> tells: NaN equals NaN, 0 equals
        /// -0.</summary>
        /// <param name="a">One vector.</param>
        /// <param name="b">The other.</param>
        /// <returns>True when both parts are equal.</returns>
        public static bool operator ==(Vector2 a, Vector2 b) => a.Equals(b);

        /// <summary>Whether two vectors differ in a part, as
        /// <see cref="Equals(Vector2)"/> tells.</summary>
        /// <param name="a">One vector.</param>
        /// <param name="b">The other.</param>
        /// <returns>True when a part differs.</returns>
        public static bool operator !=(Vector2 a, Vector2 b) => !a.Equals(b);

        /// <summary>Whether this vector equals another part by part, compared
        /// as <see cref="float.Equals(float)"/> does (NaN equals
        /// NaN).</summary>
        /// <param name="other">The vector to compare with.</param>
        /// <returns>True when both parts are equal.</returns>
        public bool Equals(Vector2 other) => X.Equals(other.X) && Y.Equals(other.Y);

        /// <summary>Whether <paramref name="other"/> is an equal
        /// <see cref="Vector2"/>, as <see cref="Equals(Vector2)"/>
        /// tells.</summary>
        /// <param name="other">Any object, or null.</param>
        /// <returns>True for an equal vector; false for anything
        /// else.</returns>
        public override bool Equals(object other) => other is Vector2 vector && Equals(vector);

        /// <summary>A hash code; vectors equal by <see cref="Equals(Vector2)"/>
        /// have equal ones.</summary>
        /// <returns>The hash code.</returns>
        public override int GetHashCode() => X.GetHashCode() * 397 ^ Y.GetHashCode();

        /// <summary>The vector as text, such as "(640, 360)".</summary>
        /// <returns>The text, the same in every culture.</returns>
        public override string ToString() =>
            string.Format(CultureInfo.InvariantCulture, "({0}, {1})", X, Y);
    }
}
