using System;
using Pelko;
using Pelko.Testing;

namespace Tested.Tests
{
    // Each fails in its own way; the runner must report each alone and go on.
    public class FailingTests
    {
        [GameTest]
        public void AssertEqualFails()
        {
            Assert.Equal(5, 2 + 2);
        }

        [GameTest]
        public void AssertTrueFailsWithItsMessage()
        {
            Assert.True(false, "the door is open");
        }

        [GameTest]
        public void ThrowsItsOwnException()
        {
            throw new ArgumentException("no such level");
        }

        [GameTest]
        public void AFrameFails()
        {
            GameObject.Create().AddComponent<Bomb>();
            GameTest.Step();
        }

        [GameTest]
        public void Hangs()
        {
            while (true)
            {
            }
        }

        [GameTest]
        public void HangsWhereItCantBeInterrupted()
        {
            try
            {
            }
            finally
            {
                while (true)
                {
                }
            }
        }

        [GameTest]
        public void CrashesPelko()
        {
            Environment.FailFast("crashed on purpose");
        }

        [GameTest]
        public void TakesAnArgument(int level)
        {
        }
    }
}
