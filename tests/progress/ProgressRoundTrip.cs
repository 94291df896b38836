// The progress record written and read by the .NET runtime's own BinaryFormatter (Mono), for
// MonoRoundTripTest. Compiled at test time to Assembly-CSharp.exe, so that its assembly carries the
// game's library name, "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null".
//   write FILE THEMES  THEMES: UTF-8 lines "Theme: f0,...,f8"; themes are added in that order
//   read FILE         prints the record as those lines (UTF-8), like `bonerally progress dump`
//   copy IN OUT       reads IN and writes what it read to OUT
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[Serializable]
public class UserData {
    public Dictionary<string, int[]> unlockedLevels = new Dictionary<string, int[]>();
}

public static class ProgressRoundTrip {
    static UserData Read(string file) {
        using (var stream = File.OpenRead(file)) return (UserData) new BinaryFormatter().Deserialize(stream);
    }
    static void Write(string file, UserData data) {
        using (var stream = File.Create(file)) new BinaryFormatter().Serialize(stream, data);
    }

    public static int Main(string[] args) {
        try {
            if (args.Length == 3 && args[0] == "write") {
                var data = new UserData();
                foreach (string line in File.ReadAllLines(args[2], new UTF8Encoding(false))) {
                    int colon = line.LastIndexOf(": ");
                    string[] flags = line.Substring(colon + 2).Split(',');
                    data.unlockedLevels.Add(line.Substring(0, colon), Array.ConvertAll(flags, int.Parse));
                }
                Write(args[1], data);
                return 0;
            }
            if (args.Length == 2 && args[0] == "read") {
                var output = new StreamWriter(Console.OpenStandardOutput(), new UTF8Encoding(false));
                output.NewLine = "\n";
                foreach (var pair in Read(args[1]).unlockedLevels)
                    output.WriteLine(pair.Key + ": " + string.Join(",", pair.Value));
                output.Flush();
                return 0;
            }
            if (args.Length == 3 && args[0] == "copy") {
                Write(args[2], Read(args[1]));
                return 0;
            }
        } catch (Exception e) {
            Console.Error.WriteLine(e.Message);
            return 1;
        }
        Console.Error.WriteLine("usage: write FILE THEMES| read FILE | copy IN OUT");
        return 2;
    }
}
