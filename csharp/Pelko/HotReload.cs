using System;
using System.Collections.Generic;
using System.Globalization;
using System.Reflection;
using System.Text;

namespace Pelko
{
    // What of a game object's state outlives a reload of the game's code:
    // the public fields of plain types of its components. The engine saves
    // each game object's fields as text before the old code goes and hands
    // the texts, in the objects' order of creation, to the new code's game
    // objects in theirs.
    //
    // Components are matched by full type name and their order among the
    // object's components of that type; fields by name and full type name.
    // The plain types are the numbers, bool, string, enums, Vector2 and
    // Color. A field that is new, of another type, or of any other type keeps
    // what the new code's constructors and OnAttached gave it.
    internal static class HotReload
    {
        const BindingFlags Fields = BindingFlags.Public | BindingFlags.Instance;

        // One line per component ("C", its type and its ordinal among the
        // components of that type), then one per field ("F", name, type and
        // value), tab-separated.
        public static string SaveState(object gameObject)
        {
            var text = new StringBuilder();
            var seen = new Dictionary<string, int>();
            foreach (Component component in ((GameObject)gameObject).Components)
            {
                Type type = component.GetType();
                int ordinal = NextOrdinal(seen, type.FullName);
                text.Append("C\t").Append(Escape(type.FullName)).Append('\t')
                    .Append(ordinal.ToString(CultureInfo.InvariantCulture)).Append('\n');
                foreach (FieldInfo field in type.GetFields(Fields))
                {
                    string value;
                    if (field.IsInitOnly || !TryFormat(field.FieldType, field.GetValue(component), out value))
                        continue;
                    text.Append("F\t").Append(Escape(field.Name)).Append('\t')
                        .Append(Escape(field.FieldType.FullName)).Append('\t').Append(value).Append('\n');
                }
            }
            return text.ToString();
        }

        // Sets what `state` saved on the fields that still match.
        public static void RestoreState(object gameObject, string state)
        {
            var components = new Dictionary<string, List<Component>>();
            foreach (Component component in ((GameObject)gameObject).Components)
            {
                string name = component.GetType().FullName;
                if (!components.TryGetValue(name, out List<Component> ofType))
                    components[name] = ofType = new List<Component>();
                ofType.Add(component);
            }

            Component target = null;
            foreach (string line in state.Split('\n'))
            {
                string[] parts = line.Split('\t');
                if (parts[0] == "C" && parts.Length == 3)
                {
                    int ordinal = int.Parse(parts[2], CultureInfo.InvariantCulture);
                    target = components.TryGetValue(Unescape(parts[1]), out List<Component> ofType) &&
                             ordinal < ofType.Count ? ofType[ordinal] : null;
                }
                else if (parts[0] == "F" && parts.Length == 4 && target != null)
                {
                    FieldInfo field = target.GetType().GetField(Unescape(parts[1]), Fields);
                    if (field == null || field.IsInitOnly || field.FieldType.FullName != Unescape(parts[2]))
                        continue;
                    if (TryParse(field.FieldType, parts[3], out object value))
                        field.SetValue(target, value);
                }
            }
        }

        static int NextOrdinal(Dictionary<string, int> seen, string name)
        {
            seen.TryGetValue(name, out int ordinal);
            seen[name] = ordinal + 1;
            return ordinal;
        }

        // Value types whose state is their public number fields.
        static bool IsNumberStruct(Type type) => type.FullName == "Pelko.Vector2" || type.FullName == "Pelko.Color";

        static bool TryFormat(Type type, object value, out string text)
        {
            text = null;
            if (type == typeof(string))
            {
                // "~" alone is null; any text begins with "=".
                text = value == null ? "~" : "=" + Escape((string)value);
                return true;
            }
            if (type.IsEnum)
            {
                text = Convert.ToString(Convert.ChangeType(value, Enum.GetUnderlyingType(type)),
                                        CultureInfo.InvariantCulture);
                return true;
            }
            if (IsNumber(type))
            {
                text = FormatNumber(value);
                return true;
            }
            if (IsNumberStruct(type))
            {
                var parts = new List<string>();
                foreach (FieldInfo field in type.GetFields(Fields))
                {
                    if (!IsNumber(field.FieldType))
                        return false;
                    parts.Add(FormatNumber(field.GetValue(value)));
                }
                text = string.Join(" ", parts);
                return true;
            }
            return false;
        }

        static bool TryParse(Type type, string text, out object value)
        {
            value = null;
            try
            {
                if (type == typeof(string))
                {
                    value = text == "~" ? null : Unescape(text.Substring(1));
                    return true;
                }
                if (type.IsEnum)
                {
                    value = Enum.ToObject(type, Convert.ChangeType(text, Enum.GetUnderlyingType(type),
                                                                   CultureInfo.InvariantCulture));
                    return true;
                }
                if (IsNumber(type))
                {
                    value = ParseNumber(type, text);
                    return true;
                }
                if (IsNumberStruct(type))
                {
                    object boxed = Activator.CreateInstance(type);
                    FieldInfo[] fields = type.GetFields(Fields);
                    string[] parts = text.Split(' ');
                    if (parts.Length != fields.Length)
                        return false;
                    for (int i = 0; i < fields.Length; i++)
                    {
                        if (!IsNumber(fields[i].FieldType))
                            return false;
                        fields[i].SetValue(boxed, ParseNumber(fields[i].FieldType, parts[i]));
                    }
                    value = boxed;
                    return true;
                }
            }
            catch (FormatException)
            {
            }
            catch (OverflowException)
            {
            }
            return false;
        }

        static bool IsNumber(Type type) => type.IsPrimitive && type != typeof(IntPtr) && type != typeof(UIntPtr);

        static string FormatNumber(object value)
        {
            // Round-trip forms: a reloaded float is the same float.
            if (value is float single)
                return single.ToString("R", CultureInfo.InvariantCulture);
            if (value is double number)
                return number.ToString("R", CultureInfo.InvariantCulture);
            if (value is char character)
                return ((int)character).ToString(CultureInfo.InvariantCulture);
            return Convert.ToString(value, CultureInfo.InvariantCulture);
        }

        static object ParseNumber(Type type, string text)
        {
            if (type == typeof(char))
                return (char)int.Parse(text, CultureInfo.InvariantCulture);
            return Convert.ChangeType(text, type, CultureInfo.InvariantCulture);
        }

        static string Escape(string text) =>
            text.Replace("\\", "\\\\").Replace("\t", "\\t").Replace("\n", "\\n").Replace("\r", "\\r");

        static string Unescape(string text)
        {
            if (text.IndexOf('\\') < 0)
                return text;
            var result = new StringBuilder(text.Length);
            for (int i = 0; i < text.Length; i++)
            {
                char c = text[i];
                if (c != '\\' || i + 1 == text.Length)
                {
                    result.Append(c);
                    continue;
                }
                char next = text[++i];
                result.Append(next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next);
            }
            return result.ToString();
        }
    }
}
