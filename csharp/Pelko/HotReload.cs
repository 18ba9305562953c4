using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Reflection;
using System.Runtime.ExceptionServices;
using System.Text;
using System.Threading;

namespace Pelko
{
    // A reload carries the scene over from the old code's domain to the new
    // code's: every live game object keeps its slot and id, every component
    // is made again from the new version of its class and put back in its
    // place, and its instance fields (public and private, not
    // [NonSerialized]) are restored by name and type. The old code writes
    // the scene as text (SaveScene), which the engine hands to the new code
    // (RestoreScene); nothing of the old domain is touched by the new.
    //
    // Carried: numbers, bool, char, string, enums, structs of those (Vector2,
    // Color, Rect, a game's own), references to game objects, transforms and
    // components (to the same objects in the new code), and one-dimensional
    // arrays and List<T> of all of these. A field that still holds what the
    // old class's constructor gave it takes what the new class's constructor
    // gives it, so that an edited starting value applies.
    internal static class HotReload
    {
        // The saved scene is one token a line: this header, the number of
        // objects, and for each its slot, id and number of components; for
        // each component its class's number (where a class first comes, its
        // full name and its fields' keys and type descriptors follow), then
        // whether it has started, and for each field its mode and, with a
        // value, the value's number of tokens and the tokens.
        const string Header = "pelko scene 3";
        // How a field was saved: at its starting value, with its value, or of
        // a type a reload doesn't carry.
        const string AtStart = "s";
        const string WithValue = "v";
        const string NotCarried = "u";

        // The components that RestoreScene put back, for FinishReload.
        static List<Component> carried;

        // The scene as the code running now holds it.
        internal static string SaveScene()
        {
            var writer = new List<string> { Header };
            var fresh = new Dictionary<Type, object>();
            var classes = new Dictionary<Type, object>();
            GameObject[] gameObjects = GameObject.Listed();
            // What waits for later frames stays with the old code: counted
            // here, said by the new.
            int coroutines = 0;
            foreach (GameObject gameObject in gameObjects)
                foreach (Component component in gameObject.Components)
                    coroutines += component.CoroutinesRunning;
            writer.Add(Number(coroutines));
            writer.Add(Number(FramePass.TweensRunning));
            writer.Add(Number(FramePass.DelaysWaiting));
            writer.Add(Number(GameThreadContext.PostedCount));
            writer.Add(Number(gameObjects.Length));
            var value = new List<string>();
            foreach (GameObject gameObject in gameObjects)
            {
                writer.Add(Number(gameObject.Index));
                writer.Add(Number(gameObject.Id));
                // The engine keeps names and links with the slots; the new
                // code's mirror of them is made from these.
                writer.Add(gameObject.Name);
                Transform parent = gameObject.Transform.Parent;
                writer.Add(parent == null ? "-" : Number(parent.GameObject.Id));
                IReadOnlyList<Transform> children = gameObject.Transform.Children;
                writer.Add(Number(children.Count));
                foreach (Transform child in children)
                    writer.Add(Number(child.GameObject.Id));
                writer.Add(Number(gameObject.Components.Count));
                foreach (Component component in gameObject.Components)
                {
                    Type type = component.GetType();
                    SavedFieldInfo[] fields = FieldsOf(type);
                    string[][] initial = StartingTokens(type, fields, fresh);
                    // A class is written out where it first comes, and then
                    // named by its number.
                    object known;
                    if (classes.TryGetValue(type, out known))
                    {
                        writer.Add((string)known);
                    }
                    else
                    {
                        string number = Number(classes.Count);
                        classes[type] = number;
                        writer.Add(number);
                        writer.Add(type.FullName);
                        writer.Add(Number(fields.Length));
                        foreach (SavedFieldInfo field in fields)
                        {
                            writer.Add(field.Key);
                            writer.Add(field.Descriptor ?? Readable(field.Field.FieldType));
                        }
                    }
                    writer.Add(component.Started ? "1" : "0");
                    for (int f = 0; f < fields.Length; f++)
                    {
                        SavedFieldInfo field = fields[f];
                        if (field.Descriptor == null)
                        {
                            writer.Add(NotCarried);
                            continue;
                        }
                        value.Clear();
                        Encode(field.Field.FieldType, field.Field.GetValue(component), value);
                        if (initial != null && SameTokens(value, initial[f]))
                        {
                            writer.Add(AtStart);
                            continue;
                        }
                        writer.Add(WithValue);
                        writer.Add(Number(value.Count));
                        writer.AddRange(value);
                    }
                }
            }
            var text = new StringBuilder();
            foreach (string token in writer)
                text.Append(Escape(token)).Append('\n');
            return text.ToString();
        }

        // The scene that SaveScene wrote in the old code, built again of this
        // code's classes. Anything that stops it (a constructor that throws,
        // a slot that isn't there) is returned, with the stack it had where it
        // was caught, and the engine goes back to the old code, which never
        // saw a thing; null when the scene came over.
        internal static object RestoreScene(string scene)
        {
            try
            {
                Restore(scene);
                return null;
            }
            catch (Exception failure) when (!(failure is ThreadAbortException))
            {
                carried = null;
                return failure;
            }
        }

        static void Restore(string scene)
        {
            int[] droppedWork;
            SavedObject[] saved = Parse(scene, out droppedWork);
            var notes = new Notes();
            NoteDroppedWork(droppedWork, notes);

            // Every object first, so that any field can refer to any of them.
            var objects = new Dictionary<ulong, object>();
            foreach (SavedObject gameObject in saved)
                objects[gameObject.Id] = GameObject.CarriedOver(gameObject.Id, gameObject.Slot);
            foreach (SavedObject savedObject in saved)
            {
                var gameObject = (GameObject)objects[savedObject.Id];
                gameObject.CarryName(savedObject.Name);
                Transform parent = savedObject.ParentId == "-"
                    ? null
                    : ((GameObject)objects[ulong.Parse(savedObject.ParentId, CultureInfo.InvariantCulture)]).Transform;
                var children = new List<Transform>(savedObject.ChildIds.Length);
                foreach (ulong child in savedObject.ChildIds)
                    children.Add(((GameObject)objects[child]).Transform);
                gameObject.Transform.CarryLinks(parent, children);
            }

            // Then every component, made from the new class, in its place.
            // Each object's new components at their saved places, null where
            // a class was dropped.
            var components = new Dictionary<ulong, object>();
            var dropped = new Dictionary<string, int>();
            var whyDropped = new Dictionary<string, string>();
            // Each class looked for once, null for one that's gone.
            var constructors = new Dictionary<string, object>();
            var restored = new List<Component>();
            var restoredFrom = new List<object>();
            foreach (SavedObject savedObject in saved)
            {
                var gameObject = (GameObject)objects[savedObject.Id];
                var placed = new Component[savedObject.Components.Length];
                components[savedObject.Id] = placed;
                for (int i = 0; i < savedObject.Components.Length; i++)
                {
                    SavedComponent savedComponent = savedObject.Components[i];
                    string whyNot = null;
                    object known;
                    ConstructorInfo constructor;
                    if (constructors.TryGetValue(savedComponent.TypeName, out known))
                    {
                        constructor = (ConstructorInfo)known;
                    }
                    else
                    {
                        constructor = ComponentClasses.FindConstructor(savedComponent.TypeName, out whyNot);
                        constructors[savedComponent.TypeName] = constructor;
                    }
                    if (constructor == null)
                    {
                        int count;
                        dropped.TryGetValue(savedComponent.TypeName, out count);
                        dropped[savedComponent.TypeName] = count + 1;
                        if (whyNot != null)
                            whyDropped[savedComponent.TypeName] = whyNot;
                        continue;
                    }
                    Component component = ComponentClasses.Create(constructor);
                    gameObject.AttachCarried(component, savedComponent.Started);
                    placed[i] = component;
                    restored.Add(component);
                    restoredFrom.Add(savedComponent);
                }
            }
            foreach (KeyValuePair<string, int> kind in dropped)
                notes.Add("reload: dropped " + Count(kind.Value, "component") + " of '" + kind.Key + "': " +
                          whyDropped[kind.Key]);

            // Then the fields, now that every reference has its target.
            var references = new References(objects, components);
            for (int i = 0; i < restored.Count; i++)
                RestoreFields(restored[i], (SavedComponent)restoredFrom[i], references, notes);
            carried = restored;
        }

        // Once the engine has let the old code go: OnReload of every
        // carried-over component, in update order. Each gets its call even
        // when an earlier one throws; the first exception comes out after.
        internal static void FinishReload()
        {
            List<Component> components = carried;
            carried = null;
            if (components == null)
                return;
            // The engine's own components first: what they keep in statics
            // of the new code, before the game's code can use them.
            foreach (Component component in components)
                if (component.GameObject != null && !component.GameObject.IsDestroyed)
                    component.CarriedOver();
            Exception first = null;
            foreach (Component component in components)
            {
                if (component.GameObject == null || component.GameObject.IsDestroyed)
                    continue;
                try
                {
                    component.OnReload();
                }
                catch (Exception exception) when (!(exception is ThreadAbortException))
                {
                    if (first == null)
                        first = exception;
                }
            }
            if (first != null)
                ExceptionDispatchInfo.Capture(first).Throw();
        }

        static void RestoreFields(Component component, SavedComponent saved, References references, Notes notes)
        {
            Type type = component.GetType();
            Dictionary<string, object> byKey = FieldsByKey(type);
            foreach (SavedField savedField in saved.Fields)
            {
                object found;
                if (savedField.Mode == AtStart && byKey.TryGetValue(savedField.Key, out found) &&
                    ((SavedFieldInfo)found).Descriptor == savedField.Descriptor)
                    continue;
                string name = "'" + type.FullName + "." + savedField.Key + "'";
                if (!byKey.TryGetValue(savedField.Key, out found))
                {
                    notes.Add("reload: " + name + " is not in the new code; its value is dropped");
                    continue;
                }
                var field = (SavedFieldInfo)found;
                if (savedField.Mode == NotCarried)
                {
                    notes.Add("reload: " + name + " is a " + savedField.Descriptor +
                              ", which a reload doesn't carry over; it takes its starting value");
                    continue;
                }
                if (field.Descriptor != savedField.Descriptor)
                {
                    notes.Add("reload: " + name + " changed its type from " + Shown(savedField.Descriptor) + " to " +
                              Shown(field.Descriptor ?? field.Field.FieldType.FullName) +
                              "; it takes its starting value");
                    continue;
                }
                if (savedField.Mode == AtStart)
                    continue;
                var reader = new Reader(savedField.Value);
                field.Field.SetValue(component, Decode(field.Field.FieldType, reader, references));
            }
        }

        // A type as C# writes it, for a note: "List<System.String>" rather
        // than the runtime's name with its assemblies.
        static string Readable(Type type)
        {
            if (type.IsArray)
                return Readable(type.GetElementType()) + "[]";
            if (!type.IsGenericType)
                return type.FullName ?? type.Name;
            string name = type.GetGenericTypeDefinition().FullName ?? type.Name;
            int tick = name.IndexOf('`');
            var text = new StringBuilder(tick < 0 ? name : name.Substring(0, tick)).Append('<');
            Type[] arguments = type.GetGenericArguments();
            for (int i = 0; i < arguments.Length; i++)
                text.Append(i == 0 ? "" : ", ").Append(Readable(arguments[i]));
            return text.Append('>').ToString();
        }

        // The type as a game programmer reads it in a note: without a
        // struct's fields.
        static string Shown(string descriptor)
        {
            int fields = descriptor.IndexOf('{');
            return fields < 0 ? descriptor : descriptor.Substring(0, fields);
        }

        // ----- The fields of a component class -----

        sealed class SavedFieldInfo
        {
            internal FieldInfo Field;
            // The field's name, or, for one that a derived class hides with a
            // field of its own name, its declaring class's full name, "::" and
            // its name.
            internal string Key;
            // Null for a type that a reload doesn't carry.
            internal string Descriptor;
        }

        // Of SavedFieldInfo[]. Generic instances over this assembly's types
        // outlive its domain in the runtime's memory, so the reload's own
        // collections hold the base library's types only.
        static readonly Dictionary<Type, object> fieldsByType = new Dictionary<Type, object>();

        // The instance fields that a reload carries of a component class,
        // its own and those of its base classes below Component, without
        // [NonSerialized] ones.
        static SavedFieldInfo[] FieldsOf(Type type)
        {
            object known;
            if (fieldsByType.TryGetValue(type, out known))
                return (SavedFieldInfo[])known;
            var fields = new List<object>();
            var keys = new HashSet<string>();
            const BindingFlags declared = BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic |
                                          BindingFlags.DeclaredOnly;
            for (Type level = type; level != null && level != typeof(Component); level = level.BaseType)
            {
                foreach (FieldInfo field in level.GetFields(declared))
                {
                    if (field.IsNotSerialized)
                        continue;
                    string key = keys.Contains(field.Name) ? level.FullName + "::" + field.Name : field.Name;
                    keys.Add(key);
                    fields.Add(new SavedFieldInfo { Field = field, Key = key, Descriptor = Describe(field.FieldType, 0) });
                }
            }
            var array = new SavedFieldInfo[fields.Count];
            fields.CopyTo(array);
            fieldsByType[type] = array;
            return array;
        }

        static readonly Dictionary<Type, object> keyedByType = new Dictionary<Type, object>();

        // The class's carried fields by key, of SavedFieldInfo.
        static Dictionary<string, object> FieldsByKey(Type type)
        {
            object known;
            if (keyedByType.TryGetValue(type, out known))
                return (Dictionary<string, object>)known;
            var byKey = new Dictionary<string, object>();
            foreach (SavedFieldInfo field in FieldsOf(type))
                byKey[field.Key] = field;
            keyedByType[type] = byKey;
            return byKey;
        }

        // What each field of a fresh instance of the class holds, as its
        // constructor gives it, encoded, once per class and save; null when
        // no instance can be made, and then no field counts as untouched.
        static string[][] StartingTokens(Type type, SavedFieldInfo[] fields, Dictionary<Type, object> fresh)
        {
            object known;
            if (fresh.TryGetValue(type, out known))
                return (string[][])known;
            string[][] tokens = null;
            try
            {
                // Made as the reload and AddComponent make components, so
                // that the runtime needs no wrapper of another kind for it.
                ConstructorInfo constructor = type.GetConstructor(Type.EmptyTypes);
                object instance = constructor == null ? null : ComponentClasses.Create(constructor);
                if (instance == null)
                {
                    fresh[type] = null;
                    return null;
                }
                tokens = new string[fields.Length][];
                var encoded = new List<string>();
                for (int f = 0; f < fields.Length; f++)
                {
                    if (fields[f].Descriptor == null)
                        continue;
                    encoded.Clear();
                    Encode(fields[f].Field.FieldType, fields[f].Field.GetValue(instance), encoded);
                    tokens[f] = encoded.ToArray();
                }
            }
            catch (Exception exception) when (!(exception is ThreadAbortException))
            {
                tokens = null;
            }
            fresh[type] = tokens;
            return tokens;
        }

        // ----- Types and values -----

        static readonly Dictionary<Type, string> descriptors = new Dictionary<Type, string>();

        // What a field's type is, as both versions of the code can compare
        // it: the full name, with a struct's fields, an array's or list's
        // element; null for a type that a reload doesn't carry.
        static string Describe(Type type, int depth)
        {
            string descriptor;
            if (descriptors.TryGetValue(type, out descriptor))
                return descriptor;
            descriptor = DescribeNew(type, depth);
            if (depth == 0)
                descriptors[type] = descriptor;
            return descriptor;
        }

        static string DescribeNew(Type type, int depth)
        {
            // Deeper than any plain data goes: a struct of structs of ... .
            if (depth > 8)
                return null;
            if (type == typeof(string) || IsNumber(type) || type == typeof(GameObject) || type == typeof(Transform))
                return type.FullName;
            if (type.IsEnum)
                return "enum " + type.FullName + " " + Enum.GetUnderlyingType(type).FullName;
            if (typeof(Component).IsAssignableFrom(type))
                return "component " + type.FullName;
            if (type.IsArray)
            {
                string element = type.GetArrayRank() == 1 && !type.GetElementType().IsPointer
                    ? Describe(type.GetElementType(), depth + 1)
                    : null;
                return element == null ? null : element + "[]";
            }
            if (type.IsGenericType && type.GetGenericTypeDefinition() == typeof(List<>))
            {
                string element = Describe(type.GetGenericArguments()[0], depth + 1);
                return element == null ? null : "List<" + element + ">";
            }
            Type inner = Nullable.GetUnderlyingType(type);
            if (inner != null)
            {
                string value = Describe(inner, depth + 1);
                return value == null ? null : "Nullable<" + value + ">";
            }
            if (IsStruct(type))
            {
                var text = new StringBuilder(type.FullName).Append('{');
                bool first = true;
                foreach (FieldInfo field in StructFields(type))
                {
                    string described = Describe(field.FieldType, depth + 1);
                    if (described == null)
                        return null;
                    text.Append(first ? "" : ",").Append(field.Name).Append(':').Append(described);
                    first = false;
                }
                return text.Append('}').ToString();
            }
            return null;
        }

        static readonly Dictionary<Type, FieldInfo[]> structFields = new Dictionary<Type, FieldInfo[]>();

        static FieldInfo[] StructFields(Type type)
        {
            FieldInfo[] fields;
            if (!structFields.TryGetValue(type, out fields))
            {
                fields = type.GetFields(BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic);
                structFields[type] = fields;
            }
            return fields;
        }

        static bool IsStruct(Type type) => type.IsValueType && !type.IsPrimitive && !type.IsEnum && !type.IsPointer &&
                                           Nullable.GetUnderlyingType(type) == null;

        static bool IsNumber(Type type) => type.IsPrimitive && type != typeof(IntPtr) && type != typeof(UIntPtr);

        // Null is "~", text begins with "=", a nullable with a value is "+"
        // and the value, a live game object (or its
        // transform) is "#id:slot", a destroyed one "!id:slot", a component
        // "#id:index" (its place among its object's components); an array or
        // a list is its length and then its elements.
        static void Encode(Type type, object value, List<string> tokens)
        {
            if (type == typeof(string))
            {
                tokens.Add(value == null ? "~" : "=" + (string)value);
                return;
            }
            if (IsNumber(type))
            {
                tokens.Add(FormatNumber(value));
                return;
            }
            if (type.IsEnum)
            {
                tokens.Add(FormatNumber(Convert.ChangeType(value, Enum.GetUnderlyingType(type))));
                return;
            }
            Type inner = Nullable.GetUnderlyingType(type);
            if (inner != null)
            {
                // Boxed, a nullable is null or its value.
                tokens.Add(value == null ? "~" : "+");
                if (value != null)
                    Encode(inner, value, tokens);
                return;
            }
            if (IsStruct(type))
            {
                foreach (FieldInfo field in StructFields(type))
                    Encode(field.FieldType, field.GetValue(value), tokens);
                return;
            }
            if (value == null)
            {
                tokens.Add("~");
                return;
            }
            if (type == typeof(GameObject) || type == typeof(Transform))
            {
                GameObject gameObject = value as GameObject ?? ((Transform)value).GameObject;
                tokens.Add((gameObject.IsDestroyed ? "!" : "#") + Number(gameObject.Id) + ":" + Number(gameObject.Index));
                return;
            }
            if (typeof(Component).IsAssignableFrom(type))
            {
                var component = (Component)value;
                GameObject owner = component.GameObject;
                int index = owner == null || owner.IsDestroyed ? -1 : IndexOf(owner.Components, component);
                tokens.Add(index < 0 ? "~" : "#" + Number(owner.Id) + ":" + Number(index));
                return;
            }
            var items = (IList)value;
            Type element = type.IsArray ? type.GetElementType() : type.GetGenericArguments()[0];
            tokens.Add(Number(items.Count));
            foreach (object item in items)
                Encode(element, item, tokens);
        }

        static object Decode(Type type, Reader reader, References references)
        {
            if (IsStruct(type))
            {
                object boxed = Activator.CreateInstance(type);
                foreach (FieldInfo field in StructFields(type))
                    field.SetValue(boxed, Decode(field.FieldType, reader, references));
                return boxed;
            }
            string token = reader.Next();
            Type inner = Nullable.GetUnderlyingType(type);
            if (inner != null)
                return token == "~" ? null : Decode(inner, reader, references);
            if (type == typeof(string))
                return token == "~" ? null : token.Substring(1);
            if (type == typeof(char))
                return (char)int.Parse(token, CultureInfo.InvariantCulture);
            if (type == typeof(bool))
                return token == "True";
            if (IsNumber(type))
                return Convert.ChangeType(token, type, CultureInfo.InvariantCulture);
            if (type.IsEnum)
                return Enum.ToObject(type, Convert.ChangeType(token, Enum.GetUnderlyingType(type),
                                                              CultureInfo.InvariantCulture));
            if (token == "~")
                return null;
            if (type == typeof(GameObject))
                return references.GameObjectOf(token);
            if (type == typeof(Transform))
                return references.GameObjectOf(token).TransformEvenDestroyed;
            if (typeof(Component).IsAssignableFrom(type))
            {
                Component component = references.ComponentOf(token);
                return component != null && type.IsInstanceOfType(component) ? component : null;
            }
            int count = int.Parse(token, CultureInfo.InvariantCulture);
            if (type.IsArray)
            {
                Array array = Array.CreateInstance(type.GetElementType(), count);
                for (int i = 0; i < count; i++)
                    array.SetValue(Decode(type.GetElementType(), reader, references), i);
                return array;
            }
            var list = (IList)Activator.CreateInstance(type);
            Type element = type.GetGenericArguments()[0];
            for (int i = 0; i < count; i++)
                list.Add(Decode(element, reader, references));
            return list;
        }

        static int IndexOf(IReadOnlyList<Component> components, Component component)
        {
            for (int i = 0; i < components.Count; i++)
            {
                if (ReferenceEquals(components[i], component))
                    return i;
            }
            return -1;
        }

        // Round-trip forms: a carried float is the same float.
        static string FormatNumber(object value)
        {
            if (value is float single)
                return single.ToString("R", CultureInfo.InvariantCulture);
            if (value is double number)
                return number.ToString("R", CultureInfo.InvariantCulture);
            if (value is char character)
                return ((int)character).ToString(CultureInfo.InvariantCulture);
            return Convert.ToString(value, CultureInfo.InvariantCulture);
        }

        static string Number(long value) => value.ToString(CultureInfo.InvariantCulture);
        static string Number(ulong value) => value.ToString(CultureInfo.InvariantCulture);

        static string Count(int count, string what) => count == 1 ? "1 " + what : Number(count) + " " + what + "s";

        static bool SameTokens(List<string> a, string[] b)
        {
            if (a.Count != b.Length)
                return false;
            for (int i = 0; i < a.Count; i++)
            {
                if (a[i] != b[i])
                    return false;
            }
            return true;
        }

        // ----- The saved scene -----

        sealed class SavedObject
        {
            internal uint Slot;
            internal ulong Id;
            internal string Name;
            // "-" for none.
            internal string ParentId;
            internal ulong[] ChildIds;
            internal SavedComponent[] Components;
        }

        sealed class SavedComponent
        {
            internal string TypeName;
            internal bool Started;
            internal SavedField[] Fields;
        }

        sealed class SavedClass
        {
            internal string TypeName;
            internal string[] Keys;
            internal string[] Descriptors;
        }

        sealed class SavedField
        {
            internal string Key;
            internal string Descriptor;
            internal string Mode;
            internal string[] Value;
        }

        static void NoteDroppedWork(int[] counts, Notes notes)
        {
            string[] kinds = { "coroutine", "tween", "Time.Delay wait", "await continuation" };
            for (int i = 0; i < kinds.Length; i++)
                if (counts[i] > 0)
                    notes.Add("reload: dropped " + Count(counts[i], kinds[i]) + " of the old code");
        }

        static SavedObject[] Parse(string scene, out int[] droppedWork)
        {
            // One token a line. Not String.Split: that takes the runtime's
            // shared array pool into the new domain, whose weak handle the
            // runtime never lets go when the domain is unloaded.
            var tokens = new List<string>();
            for (int start = 0; start < scene.Length;)
            {
                int end = scene.IndexOf('\n', start);
                if (end < 0)
                    end = scene.Length;
                tokens.Add(Unescape(scene.Substring(start, end - start)));
                start = end + 1;
            }
            var reader = new Reader(tokens.ToArray());
            if (reader.Next() != Header)
                throw new FormatException("The saved scene is not one this code reads.");
            droppedWork = new[] { reader.NextInt(), reader.NextInt(), reader.NextInt(), reader.NextInt() };
            var objects = new SavedObject[reader.NextInt()];
            int objectCount = objects.Length;
            // Of SavedClass, by number.
            var classes = new List<object>();
            for (int o = 0; o < objectCount; o++)
            {
                var gameObject = new SavedObject
                {
                    Slot = uint.Parse(reader.Next(), CultureInfo.InvariantCulture),
                    Id = ulong.Parse(reader.Next(), CultureInfo.InvariantCulture),
                    Name = reader.Next(),
                    ParentId = reader.Next()
                };
                gameObject.ChildIds = new ulong[reader.NextInt()];
                for (int child = 0; child < gameObject.ChildIds.Length; child++)
                    gameObject.ChildIds[child] = ulong.Parse(reader.Next(), CultureInfo.InvariantCulture);
                gameObject.Components = new SavedComponent[reader.NextInt()];
                for (int c = 0; c < gameObject.Components.Length; c++)
                {
                    int number = reader.NextInt();
                    if (number == classes.Count)
                    {
                        var saved = new SavedClass { TypeName = reader.Next() };
                        saved.Keys = new string[reader.NextInt()];
                        saved.Descriptors = new string[saved.Keys.Length];
                        for (int f = 0; f < saved.Keys.Length; f++)
                        {
                            saved.Keys[f] = reader.Next();
                            saved.Descriptors[f] = reader.Next();
                        }
                        classes.Add(saved);
                    }
                    else if (number < 0 || number > classes.Count)
                    {
                        throw new FormatException("The saved scene names a class it doesn't hold.");
                    }
                    var ofClass = (SavedClass)classes[number];
                    var component = new SavedComponent { TypeName = ofClass.TypeName, Started = reader.Next() == "1" };
                    component.Fields = new SavedField[ofClass.Keys.Length];
                    for (int f = 0; f < component.Fields.Length; f++)
                    {
                        var field = new SavedField
                        {
                            Key = ofClass.Keys[f],
                            Descriptor = ofClass.Descriptors[f],
                            Mode = reader.Next()
                        };
                        if (field.Mode == WithValue)
                        {
                            field.Value = new string[reader.NextInt()];
                            for (int v = 0; v < field.Value.Length; v++)
                                field.Value[v] = reader.Next();
                        }
                        component.Fields[f] = field;
                    }
                    gameObject.Components[c] = component;
                }
                objects[o] = gameObject;
            }
            return objects;
        }

        sealed class Reader
        {
            readonly string[] tokens;
            int at;

            internal Reader(string[] tokens) { this.tokens = tokens; }

            internal string Next()
            {
                if (at >= tokens.Length)
                    throw new FormatException("The saved scene ends early.");
                return tokens[at++];
            }

            internal int NextInt() => int.Parse(Next(), CultureInfo.InvariantCulture);
        }

        // The new code's objects and components that saved references name.
        sealed class References
        {
            // Of GameObject, and of Component[].
            readonly Dictionary<ulong, object> objects;
            readonly Dictionary<ulong, object> components;
            readonly Dictionary<ulong, object> standIns = new Dictionary<ulong, object>();

            internal References(Dictionary<ulong, object> objects, Dictionary<ulong, object> components)
            {
                this.objects = objects;
                this.components = components;
            }

            // "#id:slot" or "!id:slot": the object carried over, or one stand-in
            // per destroyed object, which answers as a destroyed object does.
            internal GameObject GameObjectOf(string token)
            {
                int colon = token.IndexOf(':');
                ulong id = ulong.Parse(token.Substring(1, colon - 1), CultureInfo.InvariantCulture);
                uint slot = uint.Parse(token.Substring(colon + 1), CultureInfo.InvariantCulture);
                object gameObject;
                if (token[0] == '#' && objects.TryGetValue(id, out gameObject))
                    return (GameObject)gameObject;
                if (!standIns.TryGetValue(id, out gameObject))
                    standIns[id] = gameObject = GameObject.DestroyedStandIn(id, slot);
                return (GameObject)gameObject;
            }

            // "#id:index": null when its class was dropped.
            internal Component ComponentOf(string token)
            {
                int colon = token.IndexOf(':');
                ulong id = ulong.Parse(token.Substring(1, colon - 1), CultureInfo.InvariantCulture);
                int index = int.Parse(token.Substring(colon + 1), CultureInfo.InvariantCulture);
                object placed;
                if (!components.TryGetValue(id, out placed))
                    return null;
                var ofObject = (Component[])placed;
                return index < ofObject.Length ? ofObject[index] : null;
            }
        }

        // One log line for each thing a reload couldn't carry, however many
        // objects it concerns.
        sealed class Notes
        {
            readonly HashSet<string> written = new HashSet<string>();

            internal void Add(string note)
            {
                if (written.Add(note))
                    Log.Info(note);
            }
        }

        static string Escape(string text) => text.Replace("\\", "\\\\").Replace("\n", "\\n");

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
                result.Append(next == 'n' ? '\n' : next);
            }
            return result.ToString();
        }
    }
}
