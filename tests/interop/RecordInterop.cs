// Reference peer for the save records: the two record classes as plain serializable classes,
// driven from the command line so the interop test can compare both directions.
//   write OUT.vp UserData|PetModData [property=value ...]
//   write-typeless ...                as write, with class records that omit member types
//   read FILE.vp                      prints the record as one compact JSON line
//   bench FILE.vp ITERATIONS          times decoding and encoding of the file's record
// Values: integers, true/false, lists as "1,2,3" ("" empty; "16:1,2" starts with capacity 16),
// arrays as "1,2,3" ("" empty array, "null" absent).
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[Serializable]
public class UserData {
    public int currentLevelId { get; set; }
    public int currentLevelBonusId { get; set; }
    public bool isPlayingBonusLevel { get; set; }
    public int currentCoin { get; set; }
    public List<int> unlockedSkinSetIds { get; set; }
    public List<int> boughtSkinSetIds { get; set; }
    public int currentSkinSetId { get; set; }
    public int[] trySkinSetData { get; set; }
    public int[] endGameSkinSetData { get; set; }

    public UserData() {
        unlockedSkinSetIds = new List<int>();
        for (int i = 0; i <= 5; i++) unlockedSkinSetIds.Add(i);
        boughtSkinSetIds = new List<int>();
        boughtSkinSetIds.Add(currentSkinSetId);
    }
}

[Serializable]
public class PetModData {
    public int currentLevelId { get; set; }
    public int currentSkinId { get; set; }
}

public static class RecordInterop {
    static List<int> ParseList(string text) {
        List<int> list;
        int colon = text.IndexOf(':');
        if (colon >= 0) {
            list = new List<int>(int.Parse(text.Substring(0, colon)));
            text = text.Substring(colon + 1);
        } else {
            list = new List<int>();
        }
        if (text.Length > 0)
            foreach (string part in text.Split(',')) list.Add(int.Parse(part));
        return list;
    }

    static int[] ParseArray(string text) {
        if (text == "null") return null;
        if (text.Length == 0) return new int[0];
        string[] parts = text.Split(',');
        int[] result = new int[parts.Length];
        for (int i = 0; i < parts.Length; i++) result[i] = int.Parse(parts[i]);
        return result;
    }

    static object Build(string kind, string[] args, int first) {
        if (kind == "PetModData") {
            var pet = new PetModData();
            for (int i = first; i < args.Length; i++) {
                int eq = args[i].IndexOf('=');
                string key = args[i].Substring(0, eq), value = args[i].Substring(eq + 1);
                if (key == "currentLevelId") pet.currentLevelId = int.Parse(value);
                else if (key == "currentSkinId") pet.currentSkinId = int.Parse(value);
                else throw new ArgumentException("unknown property " + key);
            }
            return pet;
        }
        var user = new UserData();
        for (int i = first; i < args.Length; i++) {
            int eq = args[i].IndexOf('=');
            string key = args[i].Substring(0, eq), value = args[i].Substring(eq + 1);
            switch (key) {
                case "currentLevelId": user.currentLevelId = int.Parse(value); break;
                case "currentLevelBonusId": user.currentLevelBonusId = int.Parse(value); break;
                case "isPlayingBonusLevel": user.isPlayingBonusLevel = bool.Parse(value); break;
                case "currentCoin": user.currentCoin = int.Parse(value); break;
                case "unlockedSkinSetIds": user.unlockedSkinSetIds = ParseList(value); break;
                case "boughtSkinSetIds": user.boughtSkinSetIds = ParseList(value); break;
                case "currentSkinSetId": user.currentSkinSetId = int.Parse(value); break;
                case "trySkinSetData": user.trySkinSetData = ParseArray(value); break;
                case "endGameSkinSetData": user.endGameSkinSetData = ParseArray(value); break;
                default: throw new ArgumentException("unknown property " + key);
            }
        }
        return user;
    }

    static string Ints(IEnumerable<int> values) {
        var sb = new StringBuilder("[");
        bool first = true;
        foreach (int v in values) {
            if (!first) sb.Append(',');
            sb.Append(v);
            first = false;
        }
        return sb.Append(']').ToString();
    }

    static string Json(object record) {
        var pet = record as PetModData;
        if (pet != null)
            return "{\"record\":\"PetModData\",\"currentLevelId\":" + pet.currentLevelId +
                   ",\"currentSkinId\":" + pet.currentSkinId + "}";
        var u = (UserData)record;
        return "{\"record\":\"UserData\",\"currentLevelId\":" + u.currentLevelId +
               ",\"currentLevelBonusId\":" + u.currentLevelBonusId +
               ",\"isPlayingBonusLevel\":" + (u.isPlayingBonusLevel ? "true" : "false") +
               ",\"currentCoin\":" + u.currentCoin +
               ",\"unlockedSkinSetIds\":" + Ints(u.unlockedSkinSetIds) +
               ",\"boughtSkinSetIds\":" + Ints(u.boughtSkinSetIds) +
               ",\"currentSkinSetId\":" + u.currentSkinSetId +
               ",\"trySkinSetData\":" + (u.trySkinSetData == null ? "null" : Ints(u.trySkinSetData)) +
               ",\"endGameSkinSetData\":" +
               (u.endGameSkinSetData == null ? "null" : Ints(u.endGameSkinSetData)) + "}";
    }

    static object Read(byte[] bytes) {
        using (var stream = new MemoryStream(bytes)) return new BinaryFormatter().Deserialize(stream);
    }

    public static int Main(string[] args) {
        try {
            if (args.Length >= 3 && (args[0] == "write" || args[0] == "write-typeless")) {
                object record = Build(args[2], args, 3);
                var formatter = new BinaryFormatter();
                if (args[0] == "write-typeless")
                    formatter.TypeFormat =
                        System.Runtime.Serialization.Formatters.FormatterTypeStyle.TypesWhenNeeded;
                using (var file = File.Create(args[1])) formatter.Serialize(file, record);
                return 0;
            }
            if (args.Length == 2 && args[0] == "read") {
                Console.WriteLine(Json(Read(File.ReadAllBytes(args[1]))));
                return 0;
            }
            if (args.Length == 3 && args[0] == "bench") {
                byte[] bytes = File.ReadAllBytes(args[1]);
                int n = int.Parse(args[2]);
                object record = Read(bytes);
                for (int i = 0; i < n / 10 + 1; i++) Read(bytes);  // warm the JIT
                var watch = Stopwatch.StartNew();
                for (int i = 0; i < n; i++) Read(bytes);
                double decodeNs = watch.Elapsed.TotalMilliseconds * 1e6 / n;
                var formatter = new BinaryFormatter();
                var sink = new MemoryStream();
                watch.Restart();
                for (int i = 0; i < n; i++) {
                    sink.SetLength(0);
                    formatter.Serialize(sink, record);
                }
                double encodeNs = watch.Elapsed.TotalMilliseconds * 1e6 / n;
                Console.WriteLine("decode_ns={0:F0} encode_ns={1:F0} bytes={2}", decodeNs, encodeNs,
                                  bytes.Length);
                return 0;
            }
            Console.Error.WriteLine("usage: write OUT.vp KIND [k=v...] | read FILE.vp | bench FILE.vp N");
            return 2;
        } catch (Exception e) {
            Console.Error.WriteLine("error: " + e.GetType().Name + ": " + e.Message);
            return 1;
        }
    }
}
